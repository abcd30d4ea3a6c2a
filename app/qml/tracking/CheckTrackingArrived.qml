import QtQuick
import "../kit"

// The parcels arrived at the branch: each with its notice button and the three buttons that
// tell the customer to collect it.
NoticePage {
    id: page
    objectName: "checkTrackingArrivedPage"
    title: "ກວດເຄື່ອງຮອດສາຂາ"
    emptyText: "ຍັງບໍ່ມີເຄື່ອງຮອດສາຂາ.!"
    card: Component {
        NoticeCard {
            id: card
            required property bool notified
            // Cards keep to a readable width, centred on a wide window.
            width: Math.min(ListView.view.width, Theme.cardMaxWidth)
            x: (ListView.view.width - width) / 2
            screen: page.screen
            title: "ທ່ານຄວນແຈ້ງໃຫ້ລູກໄປເອົາເຄຶ່ອງ"

            Row {
                spacing: 6
                Text { text: "ສະຖານະ"; font.pixelSize: 14; color: Theme.text87; anchors.verticalCenter: parent.verticalCenter }
                Icon { name: "more_horiz"; size: 18; color: Theme.text54; anchors.verticalCenter: parent.verticalCenter }
                Rectangle {
                    objectName: "noticeButton"
                    width: noticeLabel.implicitWidth + 20
                    height: noticeLabel.implicitHeight + 10
                    radius: 4
                    color: card.notified ? Theme.success : Theme.alert
                    Text {
                        id: noticeLabel
                        anchors.centerIn: parent
                        text: card.notified ? "ໄດ້ແຈ້ງລູກຄ້າແລ້ວ" : "ຍັງບໍ່ໄດ້ແຈ້ງລູກຄ້າ"
                        font.pixelSize: 12
                        font.bold: true
                        color: Theme.onColor
                    }
                    TapHandler { onTapped: page.screen.notify(card.index) }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            NotifyButtons {
                width: parent.width
                pages: page.screen.notifyPages
                caption: "ແຈ້ງລູກຄ້າ"
                onChosen: chosenPage => page.screen.notifyCustomer(card.index, chosenPage)
            }
        }
    }
}
