import QtQuick
import QtQuick.Controls
import "../kit"
import Brisko as Brisko

// One shipment of the list: its lines, the tracking-number and carrier links, the status
// menu, the buttons that tell the customer, the row menu and the order summary button.
Item {
    id: card
    required property int index
    required property string paymentCode
    required property string dateOrder
    required property string product
    required property string clientName
    required property string clientPhone
    required property string platform
    required property string trackingNumber
    required property string company
    required property string address
    required property string amount
    required property string payOption
    required property bool paidByTransfer
    required property string status
    required property int statusIndex
    required property bool notifyButtons
    property Brisko.ListTrackingState screen
    // Shows the menus, which all rows share.
    property var host
    height: face.height

    component Link: Row {
        id: link
        property string text
        // The style of the links that fetch from a carrier.
        property color ink: Theme.carrierLink
        property string trailing: "arrow_forward"
        property bool bold: true
        signal clicked()
        signal pressAndHold()
        spacing: 2
        Text { id: label; text: link.text; font.pixelSize: 14; font.bold: link.bold; color: link.ink }
        Icon { visible: link.trailing.length > 0; name: link.trailing; size: 16; color: link.ink; anchors.verticalCenter: label.verticalCenter }
        TapHandler { onTapped: link.clicked(); onLongPressed: link.pressAndHold() }
    }

    Rectangle {
        id: face
        x: 12
        width: card.width - 24
        height: lines.implicitHeight + 24
        radius: 8
        color: card.index === card.screen.highlightedRow ? Theme.selectedRow : card.screen.config.surfaceColor
        border.width: 1
        border.color: Theme.divider

        Column {
            id: lines
            x: 12
            y: 12
            width: face.width - 24 - 36
            spacing: 8

            InfoLine {
                objectName: "orderCode"
                label: "ລະຫັດສັ່ງຊື້: "
                value: card.paymentCode
                bold: true
                TapHandler { onTapped: card.screen.copyOrderCode(card.index) }
            }
            Row {
                width: lines.width
                Text { id: dateCaption; text: "ວັນທິ່ສັ່ງຊື້: "; font.pixelSize: 14; color: Theme.text87 }
                Flickable {
                    width: lines.width - dateCaption.width
                    height: dateValue.implicitHeight
                    contentWidth: dateValue.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    interactive: contentWidth > width
                    TextEdit { id: dateValue; readOnly: true; selectByMouse: true; text: card.dateOrder; font.pixelSize: 14; color: Theme.text87 }
                }
            }
            InfoLine { label: "ສີນຄ້າ: "; value: card.product }
            ClientLine { label: "ຊື່ ແລະ ເບິໂທລູກຄ້າ: "; name: card.clientName; phone: card.clientPhone }
            InfoLine { visible: card.platform.length > 0; label: "ສັ່ງຊື້ຈັກຊ່ອງທາງ: "; value: card.platform; bold: true; maxLines: 2 }
            Flow {
                width: lines.width
                spacing: 4
                Text { text: "ລະຫັດຂົນສົ່ງ: "; font.pixelSize: 14; color: Theme.text87 }
                Link {
                    objectName: "enterNumberLink"
                    visible: card.trackingNumber.length === 0
                    text: "ປ້ອນລະຫັດຂົນສົ່ງ"
                    ink: Theme.error
                    trailing: ""
                    onClicked: card.screen.enterTrackingNumber(card.index)
                }
                Link {
                    objectName: "trackingNumber"
                    visible: card.trackingNumber.length > 0
                    text: card.trackingNumber + " "
                    ink: Theme.textAction
                    bold: false
                    trailing: ""
                    onClicked: card.screen.enterTrackingNumber(card.index)
                    onPressAndHold: card.screen.openWebView(card.index, 2)
                }
                Icon { name: "more_horiz"; size: 18; color: Theme.text54 }
                Link {
                    visible: card.trackingNumber.length === 0
                    text: "ເອົາລະຫັດຂົນສົ່ງ"
                    onClicked: card.screen.openWebView(card.index, 1)
                }
                Link {
                    visible: card.trackingNumber.length > 0
                    text: "ຕິດຕາມຂົນສົ່ງ"
                    ink: Theme.text87
                    trailing: ""
                    onClicked: card.screen.openWebView(card.index, 0)
                }
            }
            Flow {
                width: lines.width
                spacing: 4
                Text {
                    width: Math.min(implicitWidth, lines.width)
                    text: "ບໍລິສັດຂົນສົ່ງ: " + card.company
                    font.pixelSize: 14
                    color: Theme.text87
                    wrapMode: Text.Wrap
                }
                Icon { visible: card.trackingNumber.length > 0; name: "more_horiz"; size: 18; color: Theme.text54 }
                Link {
                    visible: card.trackingNumber.length > 0
                    text: "ເອົາໃບບີນ"
                    onClicked: card.screen.openWebView(card.index, 1)
                }
            }
            InfoLine { label: "ສາຂາຂົນສົ່ງ: "; value: card.address + " " }
            InfoLine { label: "ຈໍານວນເງີນ: "; value: card.amount }
            InfoLine { label: "ຊໍາລະເງີນ: "; value: card.payOption; ink: card.paidByTransfer ? Theme.success : Theme.pending }
            Flow {
                id: statusLine
                width: lines.width
                spacing: 4
                Text { text: "ສະຖານະ: "; font.pixelSize: 14; color: Theme.text87 }
                Row {
                    objectName: "statusMenuButton"
                    spacing: 4
                    Text { text: card.status; font.pixelSize: 14; font.bold: true; color: card.statusIndex === 6 ? Theme.success : Theme.alert }
                    Icon { name: "more_horiz"; size: 18; color: Theme.text54 }
                    Text { text: "ແກ້ໄຂສະຖານະ"; font.pixelSize: 14; font.bold: true; color: Theme.text87 }
                    Icon { name: "arrow_forward"; size: 16; color: Theme.text87 }
                    TapHandler { onTapped: card.host.openStatusMenu(card.index, card.status, statusLine) }
                }
            }
            Rectangle { visible: card.notifyButtons; width: lines.width; height: 1; color: Theme.divider }
            NotifyButtons {
                visible: card.notifyButtons
                width: lines.width
                // Bound once: a reused card only shows or hides its buttons, so scrolling
                // creates and destroys none.
                pages: card.screen ? card.screen.notifyPages : []
                caption: "ແຈ້ງບີນລູກຄ້າ"
                onChosen: page => card.screen.notifyCustomer(card.index, page)
            }
        }

        // The row menu.
        Icon {
            objectName: "rowMenuButton"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
            name: "drag_handle"
            size: 30
            color: Theme.cardAction
            TapHandler { onTapped: card.host.openRowMenu(card.index, face) }
        }
        // The order summary.
        Icon {
            objectName: "orderSummaryButton"
            anchors.right: parent.right
            anchors.rightMargin: 6
            y: face.height - 100 - height
            name: "center_focus_strong"
            size: 28
            color: Theme.cardAction
            TapHandler { onTapped: card.screen.showOrderSummary(card.index) }
        }

    }
}
