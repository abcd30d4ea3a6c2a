import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// Shipment totals: the shop's box at the top, the status cards two a row below it.
Rectangle {
    id: page
    required property Brisko.ReportTrackingState screen
    readonly property var config: screen.config
    color: Theme.background

    AppBar {
        id: bar
        title: "ລາຍງານຂົນສົ່ງ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "menu"
        onLeading: drawer.open()
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top

        // The shop's totals.
        Rectangle {
            id: account
            objectName: "account"
            x: 8
            y: 8
            width: parent.width - 16
            height: 114
            radius: 8
            color: Theme.surface
            border.color: Theme.border
            BusyIndicator {
                anchors.centerIn: parent
                visible: page.screen.accountRows.length === 0
                running: visible
                Material.accent: page.config.primaryColor
            }
            FigureRows {
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                model: page.screen.accountRows
            }
        }

        // The status cards, from 130 below the top.
        Flickable {
            id: grid
            anchors.fill: parent
            anchors.topMargin: 130
            contentHeight: statusChart.height + 8 + cards.height + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            StatusChart {
                id: statusChart
                objectName: "statusChart"
                x: 8
                width: grid.width - 16
                bars: page.screen.statusBars
            }
            Grid {
                id: cards
                x: 8
                y: statusChart.height + 8
                width: grid.width - 16
                columns: 2
                spacing: 5
                Repeater {
                    model: page.screen.cards
                    delegate: StatusCard {
                        required property int index
                        required property var modelData
                        objectName: "statusCard" + index
                        width: (cards.width - cards.spacing) / 2
                        height: 160
                        card: modelData
                        onOpened: page.screen.openStatus(index)
                    }
                }
            }
        }
    }

    FooterBar {
        id: footer
        menu: page.screen.menuFooter
        config: page.config
    }

    MenuLeftDrawer {
        id: drawer
        menu: page.screen.menuLeft
        config: page.config
    }
}
