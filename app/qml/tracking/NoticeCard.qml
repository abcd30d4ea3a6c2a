import QtQuick
import "../kit"
import Brisko as Brisko

// One shipment of a notice screen: its red title with the forward arrow to the carrier's
// page, the shipment's lines (a tap on the order code or the tracking number copies it), and
// under them the lines the screen adds.
Item {
    id: card
    required property int index
    required property string paymentCode
    required property string clientName
    required property string clientPhone
    required property string platform
    required property string trackingNumber
    required property string company
    required property string address
    required property string amount
    required property string payOption
    required property bool paidByTransfer
    property Brisko.NoticeListState screen
    property string title
    default property alias extra: added.data
    height: face.height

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
            width: face.width - 24
            spacing: 8

            Item {
                width: lines.width
                height: Math.max(heading.implicitHeight, forward.height)
                Text {
                    id: heading
                    objectName: "cardTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - forward.width - 8
                    text: card.title
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.alert
                    wrapMode: Text.Wrap
                }
                Icon {
                    id: forward
                    objectName: "forwardArrow"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_forward_ios"
                    size: 24
                    color: Theme.text87
                    TapHandler { onTapped: card.screen.openWebView(card.index) }
                }
            }
            InfoLine {
                objectName: "orderCode"
                label: "ລະຫັດສັ່ງຊື້: "
                value: card.paymentCode
                bold: true
                TapHandler { onTapped: card.screen.copyOrderCode(card.index) }
            }
            ClientLine { label: "ຊື່ ແລະ ເບິໂທລູກຄ້າ: "; name: card.clientName; phone: card.clientPhone }
            InfoLine { visible: card.platform.length > 0; label: "ສັ່ງຊື້ຈັກຊ່ອງທາງ: "; value: card.platform }
            InfoLine {
                objectName: "trackingNumber"
                label: "ລະຫັດຂົນສົ່ງ: "
                value: card.trackingNumber + " "
                bold: true
                ink: Theme.textBlack
                TapHandler { onTapped: card.screen.copyTrackingNumber(card.index) }
            }
            InfoLine { label: "ບໍລິສັດຂົນສົ່ງ: "; value: card.company }
            InfoLine { label: "ສາຂາຂົນສົ່ງ: "; value: card.address + " " }
            InfoLine { label: "ຈໍານວນເງີນ: "; value: card.amount }
            InfoLine { label: "ຊໍາລະເງີນ: "; value: card.payOption; ink: card.paidByTransfer ? Theme.success : Theme.pending }
            Column {
                id: added
                width: lines.width
                spacing: 8
            }
        }
    }
}
