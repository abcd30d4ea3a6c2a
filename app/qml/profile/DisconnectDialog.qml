import QtQuick
import "../kit"
import Brisko as Brisko

// The confirmation before a carrier account is disconnected.
Rectangle {
    id: dialog
    required property Brisko.DisconnectDialogState screen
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
        spacing: 16

        Text {
            width: parent.width
            text: dialog.screen.title
            font.pixelSize: 18
            font.bold: true
            color: Theme.text87
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: "ທ່ານຕ້ອງການປິດການເຊື່ອມຕໍ່ກັບຂົນສົ່ງນີ້ແມ່ນບໍ່?"
            font.pixelSize: 16
            color: Theme.text87
            wrapMode: Text.Wrap
        }
        Flow {
            width: parent.width
            layoutDirection: Qt.RightToLeft
            spacing: 8
            FilledButton {
                text: "ປິດການເຊື່ອມຕໍ່"
                height: 40
                fontSize: 15
                face: Theme.error
                ink: Theme.onColor
                border.width: 0
                onClicked: dialog.screen.confirm()
                KeyHint { text: window.navigator.keys.dialogAccept.hint }
            }
            FilledButton {
                text: "ຍົກເລີກ"
                height: 40
                fontSize: 15
                border.width: 0
                ink: Theme.textAction
                onClicked: dialog.screen.cancel()
            }
        }
    }
}
