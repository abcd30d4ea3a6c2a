import QtQuick
import "../kit"

// One line of a shipment row: a label and its value, the value wrapping under itself, in at
// most `maxLines` lines when that is set.
Row {
    id: line
    property string label
    property string value
    property bool bold: false
    property color ink: Theme.text87
    property int maxLines: 0
    width: parent ? parent.width : 300

    Text {
        id: caption
        text: line.label
        font.pixelSize: 14
        color: Theme.text87
    }
    Text {
        width: line.width - caption.width
        text: line.value
        font.pixelSize: 14
        font.bold: line.bold
        color: line.ink
        wrapMode: Text.Wrap
        maximumLineCount: line.maxLines > 0 ? line.maxLines : 1000
        elide: line.maxLines > 0 ? Text.ElideRight : Text.ElideNone
    }
}
