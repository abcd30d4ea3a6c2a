import QtQuick

// A Material icon by its name.
Text {
    property string name
    property int size: 24
    text: name
    font.family: Theme.iconFamily
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
