import QtQuick
import "../kit"
import Brisko as Brisko

// The shipments taking too long: each titled with its age in days, with the status menu that
// moves it on.
NoticePage {
    id: page
    objectName: "listNotificationTrackingLongPage"
    title: "ແຈ້ງເຕືອນ"
    emptyText: "ຍັງບໍ່ມີການແຈ້ງ.!"
    card: Component {
        NoticeCard {
            id: card
            required property string ageTitle
            required property string status
            required property int statusIndex
            // Cards keep to a readable width, centred on a wide window.
            width: Math.min(ListView.view.width, Theme.cardMaxWidth)
            x: (ListView.view.width - width) / 2
            screen: page.screen
            title: card.ageTitle

            Row {
                id: statusLine
                spacing: 4
                Text { text: "ສະຖານະ: "; font.pixelSize: 14; color: Theme.text87; anchors.verticalCenter: parent.verticalCenter }
                Row {
                    objectName: "statusMenuButton"
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.status
                        font.pixelSize: 14
                        font.bold: true
                        color: card.statusIndex === 6 ? Theme.success : Theme.alert
                    }
                    Icon { name: "arrow_drop_down"; size: 30; color: Theme.text87; anchors.verticalCenter: parent.verticalCenter }
                    TapHandler { onTapped: page.openStatusMenu(card.index, card.status, statusLine) }
                }
            }
        }
    }

    function openStatusMenu(row, current, anchor) {
        statusMenu.openAt(row, current, anchor);
    }
    StatusMenu {
        id: statusMenu
        objectName: "statusMenu"
        statuses: (page.screen as Brisko.ListNotificationTrackingLongState).statusChoices
        onChosen: (row, index) => page.screen.chooseStatus(row, index)
    }
}
