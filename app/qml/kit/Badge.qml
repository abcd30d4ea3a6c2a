import QtQuick

// The red circle with a count that sits on a button.
Rectangle {
    property int count: 0
    visible: count > 0
    width: Math.max(20, label.implicitWidth + 8)
    height: 20
    radius: 10
    color: Theme.alert
    Text {
        id: label
        anchors.centerIn: parent
        text: parent.count
        color: Theme.onColor
        font.bold: true
        font.pixelSize: 12
    }
}
