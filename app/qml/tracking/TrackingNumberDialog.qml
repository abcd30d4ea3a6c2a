import QtQuick
import "../kit"
import Brisko as Brisko

// The tracking-number dialog: the number to save for one shipment.
Rectangle {
    id: dialog
    required property Brisko.TrackingNumberDialogState screen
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
            text: "ປ້ອນລະຫັດຂົນສົ່ງ"
            font.pixelSize: 16
            font.bold: true
            color: Theme.text87
            wrapMode: Text.Wrap
        }
        Row {
            width: parent.width
            spacing: 8
            Icon { name: "code"; color: Theme.text54; y: 34 }
            LabeledField {
                objectName: "trackingNumberField"
                takesKeyboard: true
                width: parent.width - 32
                label: "ປ້ອນລະຫັດຂົນສົ່ງ"
                hint: "ປ້ອນລະຫັດຂົນສົ່ງ"
                text: dialog.screen.number
                onEdited: value => dialog.screen.number = value
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            FilledButton {
                text: "ຍົກເລີກ"
                height: 40
                fontSize: 15
                border.width: 0
                ink: Theme.textAction
                onClicked: dialog.screen.cancel()
            }
            FilledButton {
                objectName: "saveNumberButton"
                text: "ບັນທືກ"
                height: 40
                fontSize: 15
                face: Theme.primary
                ink: Theme.onColor
                border.width: 0
                onClicked: dialog.screen.save()
                KeyHint { text: window.navigator.keys.dialogAccept.hint }
            }
        }
    }
}
