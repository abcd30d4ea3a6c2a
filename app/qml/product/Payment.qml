import QtQuick
import QtQuick.Controls
import "../kit"
import Brisko as Brisko

// Payment: the total, the discount and the amount handed over, what is to pay and the change.
Rectangle {
    id: page
    required property Brisko.PaymentState screen
    // The keyboard shortcuts by name (a map: their names are not checked here).
    readonly property var keys: screen.keys
    readonly property var config: screen.config
    color: Theme.background

    AppBar {
        id: bar
        title: "ຈ່າຍເງິນ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "arrow_back"
        onLeading: page.screen.back()
    }

    Shortcut {
        sequence: page.keys.back.sequence
        enabled: page.screen.onTop
        onActivated: page.screen.back()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: form
            width: Math.min(600, page.width) - 32
            x: (page.width - width) / 2
            y: 20
            spacing: 16

            Row {
                spacing: 8
                Text { text: "ລາຄາທັງຫມົດ:"; font.pixelSize: 16; font.bold: true }
                Text { text: page.screen.money(page.screen.total); font.pixelSize: 16; font.bold: true; color: Theme.primary }
            }
            AmountField {
                objectName: "discountField"
                width: parent.width
                label: "ປ້ອນຈໍານວນເງິນສ່ວນຫຼຸດ"
                value: page.screen.discountText
                trailingIcon: "calculate"
                onEdited: typed => page.screen.discountEdited(typed)
                onTrailing: page.screen.openCalculator()
                onAccepted: page.screen.confirm()
                Component.onCompleted: takeFocus()
            }
            AmountField {
                objectName: "paidField"
                width: parent.width
                label: "ປ້ອນຈໍານວນເງິນຈ່າຍ"
                value: page.screen.paidText
                editable: page.screen.paidEnabled
                onEdited: typed => page.screen.paidEdited(typed)
                onAccepted: page.screen.confirm()
            }
            Rectangle {
                width: parent.width
                height: summary.implicitHeight + 24
                radius: 8
                color: Theme.surface
                border.width: 1
                border.color: Theme.border
                Column {
                    id: summary
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8
                    Repeater {
                        model: [
                            { label: "ລວມຈໍານວນເງິນທັງຫມົດ:", amount: page.screen.total, colour: Theme.text87 },
                            { label: "ສ່ວນຫຼຸດ:", amount: page.screen.discount, colour: Theme.figureAmber },
                            { label: "ຈໍານວນເງິນຕ້ອງຈ່າຍ:", amount: page.screen.toPay, colour: Theme.alert },
                            { label: "ຈໍານວນເງິນທອນ:", amount: page.screen.change, colour: Theme.success }
                        ]
                        delegate: Item {
                            required property var modelData
                            width: summary.width
                            height: Math.max(label.implicitHeight, amount.implicitHeight)
                            Text { id: label; text: modelData.label; font.pixelSize: 15; font.bold: true; width: parent.width - amount.implicitWidth - 12; wrapMode: Text.Wrap }
                            Text { id: amount; anchors.right: parent.right; text: page.screen.money(modelData.amount); font.pixelSize: 15; font.bold: true; color: modelData.colour }
                        }
                    }
                }
            }
            Text {
                width: parent.width
                visible: page.screen.inconsistent
                text: "ທ່ານກວດຄືນ (ປ້ອນ ຈໍານວນເງິນສ່ວນຫຼຸດ ຫື ຈໍານວນເງີນທີ່ຈ່າຍຜິດພາດ)"
                color: Theme.alert
                font.bold: true
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }
            LostAnswerNote {
                width: parent.width
                visible: page.screen.outcomeUnknown
                text: page.screen.outcomeUnknownText
            }
            FilledButton {
                objectName: "confirmButton"
                width: parent.width
                height: 52
                text: "ຢຶນຢັນການຂາຍ"
                leadingIcon: "verified_user"
                face: Theme.positive
                ink: Theme.onColor
                enabled: !page.screen.inconsistent && !page.screen.submitting
                activeFocusOnTab: true
                onClicked: page.screen.confirm()
                HoverHandler { id: confirmHover }
                ToolTip.visible: confirmHover.hovered && page.screen.onTop
                ToolTip.delay: 500
                ToolTip.text: page.keys.confirmSale.hint
            }
        }
    }
}
