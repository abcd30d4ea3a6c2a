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
    color: "white"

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
            color: "#DE000000"
            wrapMode: Text.Wrap
        }
        Row {
            width: parent.width
            spacing: 8
            Icon { name: "code"; color: "#8A000000"; y: 34 }
            LabeledField {
                objectName: "trackingNumberField"
                width: parent.width - 32
                label: "ປ້ອນລະຫັດຂົນສົ່ງ"
                hint: "ປ້ອນລະຫັດຂົນສົ່ງ"
                text: dialog.screen.number
                onEdited: value => dialog.screen.number = value
                onAccepted: dialog.screen.save()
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
                ink: "#1976D2"
                onClicked: dialog.screen.cancel()
            }
            FilledButton {
                objectName: "saveNumberButton"
                text: "ບັນທືກ"
                height: 40
                fontSize: 15
                face: "#B71C1C"
                ink: "white"
                border.width: 0
                onClicked: dialog.screen.save()
            }
        }
    }
}
