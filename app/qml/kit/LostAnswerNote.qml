import QtQuick

// Said over the button of a create whose answer was lost: it may be recorded, and pressing the
// button again is safe.
Text {
    objectName: "outcomeUnknown"
    color: Theme.warning
    font.bold: true
    font.pixelSize: 15
    wrapMode: Text.Wrap
}
