import QtQuick
import QtQuick.Controls
import Brisko as Brisko

// A long export under way: what it is doing, a running bar, and the button that cancels it.
Rectangle {
    id: dialog
    required property Brisko.ExportProgressState screen
    property var route
    width: parent ? parent.width : 360
    implicitHeight: column.implicitHeight + 48
    height: implicitHeight
    radius: 16
    color: Theme.surface

    MouseArea { anchors.fill: parent }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 12

        Text {
            width: parent.width
            text: dialog.screen.title
            font.pixelSize: 20
            font.bold: true
            color: Theme.text87
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        ProgressBar {
            objectName: "exportProgressBar"
            width: parent.width
            indeterminate: true
        }
        Text {
            objectName: "exportProgressText"
            width: parent.width
            text: dialog.screen.text
            font.pixelSize: 16
            color: Theme.text87
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        FilledButton {
            objectName: "exportCancel"
            anchors.right: parent.right
            text: dialog.screen.cancelText
            height: 40
            fontSize: 15
            face: Theme.surface
            ink: Theme.error
            border.width: 0
            onClicked: dialog.screen.cancel()
        }
    }
}
