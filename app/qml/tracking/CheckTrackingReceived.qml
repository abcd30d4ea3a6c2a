import QtQuick

// The parcels the customers collected, a reminder to change their status.
NoticePage {
    id: page
    objectName: "checkTrackingReceivedPage"
    title: "ລູກຄ້າເອົາເຄື່ອງແລ້ວ"
    emptyText: "ຍັງບໍ່ມີເຄື່ອງຮອດສາຂາ.!"
    card: Component {
        NoticeCard {
            id: card
            required property string status
            // Cards keep to a readable width, centred on a wide window.
            width: Math.min(ListView.view.width, Theme.cardMaxWidth)
            x: (ListView.view.width - width) / 2
            screen: page.screen
            title: "ທ່ານຕ້ອງແກ້ໄຂສະຖານະ"

            InfoLine { label: "ສະຖານະ: "; value: card.status }
        }
    }
}
