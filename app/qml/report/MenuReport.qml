import QtQuick
import "../kit"
import Brisko as Brisko

// The report menu sheet: the report cards, two a row, and the footer bar at the bottom.
Rectangle {
    id: sheet
    required property Brisko.MenuReportState screen
    property var route
    readonly property var config: screen.config
    implicitHeight: cards.implicitHeight + 32 + footer.height
    color: Theme.background
    radius: 16

    MouseArea { anchors.fill: parent }

    Grid {
        id: cards
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        columns: 2
        spacing: 12
        readonly property real cardWidth: (width - spacing) / 2
        Repeater {
            model: sheet.screen.entries
            delegate: Rectangle {
                id: card
                required property int index
                required property var modelData
                objectName: "reportEntry" + index
                width: cards.cardWidth
                height: 120
                radius: 12
                color: entryArea.pressed ? Theme.pressed : Theme.surface
                border.color: Theme.border
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 16
                    spacing: 8
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: card.modelData.icon
                        size: 48
                        color: sheet.config.accentColor
                    }
                    Text {
                        width: parent.width
                        text: card.modelData.title
                        font.pixelSize: 16
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: sheet.screen.choose(card.index)
                }
            }
        }
    }

    FooterBar {
        id: footer
        menu: sheet.screen.menuFooter
        config: sheet.config
    }
}
