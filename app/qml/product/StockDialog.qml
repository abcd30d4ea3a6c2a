import QtQuick
import "../kit"
import Brisko as Brisko

// The stock dialog: the current stock and the signed change to apply.
Rectangle {
    id: dialog
    required property Brisko.StockDialogState screen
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
            text: "ແກ້ໄຂຈຳນວນສີນຄ້າ"
            font.pixelSize: 16
            font.bold: true
            color: Theme.text87
            wrapMode: Text.Wrap
        }
        LabeledField {
            width: parent.width
            label: "ຈຳນວນປັດຈຸບັນ"
            hint: "ຈຳນວນປັດຈຸບັນ"
            readOnly: true
            text: dialog.screen.currentQuantity
        }
        LabeledField {
            id: change
            objectName: "stockChange"
            takesKeyboard: true
            width: parent.width
            label: "ປ້ອນຈຳນວນເພີ່ມ/ຫຼຸດ"
            hint: "ປ້ອນຈຳນວນ"
            inputHints: Qt.ImhFormattedNumbersOnly
            text: dialog.screen.change
            onEdited: value => dialog.screen.change = value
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
                text: "ຢຶນຢັນແກ້ໄຂ"
                height: 40
                fontSize: 15
                face: Theme.primary
                ink: Theme.onColor
                border.width: 0
                onClicked: dialog.screen.confirm()
                KeyHint { text: window.navigator.keys.dialogAccept.hint }
            }
        }
    }
}
