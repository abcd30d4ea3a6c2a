import QtQuick
import "../kit"
import Brisko as Brisko

// Sets a cart line's quantity.
Rectangle {
    id: dialog
    required property Brisko.QuantityDialogState screen
    property var route
    readonly property var pos: screen.pos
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
            text: "ແກ້ໄຂຈຳນວນສີນຄ້າ"
            font.pixelSize: 16
            font.bold: true
            wrapMode: Text.Wrap
        }
        Text { text: "ປ້ອນຈຳນວນ"; font.pixelSize: 12; color: Theme.text54 }
        FormField {
            width: parent.width
            hint: "ປ້ອນຈຳນວນ"
            icon: "edit"
            surfaceColor: Theme.softFill
            inputHints: Qt.ImhDigitsOnly
            text: dialog.pos ? dialog.pos.quantityText : ""
            onEdited: value => dialog.pos.quantityText = value
            Component.onCompleted: children[0].children[1].forceActiveFocus()
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            FilledButton {
                text: "ຍົກເລີກ"
                height: 40
                fontSize: 15
                ink: Theme.primary
                onClicked: dialog.pos.cancelQuantity()
            }
            FilledButton {
                text: "ຢຶນຢັນແກ້ໄຂ"
                height: 40
                fontSize: 15
                face: Theme.confirm
                ink: Theme.onColor
                onClicked: dialog.pos.confirmQuantity()
                KeyHint { text: window.navigator.keys.dialogAccept.hint }
            }
        }
    }
}
