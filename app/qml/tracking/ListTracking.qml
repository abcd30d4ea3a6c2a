import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The shipment list: the bill area underneath, the rows over it, the search panel on top,
// the two floating buttons, the side menu and the bottom bar.
Rectangle {
    id: page
    objectName: "listTrackingPage"
    required property Brisko.ListTrackingState screen
    readonly property var config: screen.config
    color: Theme.background

    AppBar {
        id: bar
        title: "ລາຍການຈັດສົ່ງ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "menu"
        trailingIcon: "search"
        onLeading: drawer.open()
        onTrailing: page.screen.toggleSearchPanel()
    }

    BusyIndicator {
        anchors.centerIn: body
        visible: page.screen.loading
        running: visible
        Material.accent: page.config.primaryColor
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        visible: !page.screen.loading

        // The parcel bill is drawn here, out of sight under the list, when one is printed.
        Item {
            id: billArea
            objectName: "billArea"
            y: page.screen.panelOffset
            width: page.screen.billAreaWidth(page.width)
            height: parent.height - y
            PrintBillTracking {
                bill: page.screen.billPrinter.bill
                windowWidth: page.width
            }
        }

        Rectangle {
            id: listArea
            y: page.screen.panelOffset
            width: parent.width
            // Where the floating buttons would lie over the cards (a window too narrow for
            // them to sit beside the cards), the list ends above them, so that no card's
            // label or summary button is ever under one.
            readonly property bool buttonsBeside: page.width - list.cardWidth >= 2 * (syncButton.width + 2 * syncButton.anchors.margins)
            height: parent.height - y
            color: page.color

            // What the list is narrowed to (opened from the shipment report with a status),
            // and the way back to every shipment.
            Rectangle {
                id: filterBar
                objectName: "filterBar"
                visible: page.screen.filterText.length > 0
                width: parent.width
                height: visible ? 44 : 0
                color: Theme.accentTint
                Icon {
                    id: filterIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "filter_list"
                    color: Theme.accent
                }
                Text {
                    anchors.left: filterIcon.right
                    anchors.leftMargin: 8
                    anchors.right: clearFilter.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ສະແດງສະເພາະ: " + page.screen.filterText
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.text87
                    elide: Text.ElideRight
                }
                FilledButton {
                    id: clearFilter
                    objectName: "clearFilter"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    height: 32
                    text: "ສະແດງທັງໝົດ"
                    leadingIcon: "close"
                    fontSize: 13
                    onClicked: page.screen.clearFilter()
                }
            }

            Text {
                objectName: "emptyText"
                anchors.centerIn: parent
                visible: page.screen.rows.count === 0
                text: "ບໍ່ພົບລາຍການຈັດສົ່ງ.!"
                font.pixelSize: 16
                color: Theme.text87
            }

            ListView {
                id: list
                objectName: "trackingList"
                anchors.fill: parent
                anchors.topMargin: filterBar.height
                anchors.bottomMargin: listArea.buttonsBeside ? 0 : syncButton.height + syncButton.anchors.margins
                visible: page.screen.rows.count > 0
                clip: true
                topMargin: 8
                bottomMargin: listArea.buttonsBeside ? 8 : 16
                spacing: 8
                reuseItems: true
                cacheBuffer: 800
                // The cards keep to a readable width, centred on a wide window.
                readonly property real cardWidth: Math.min(width, Theme.cardMaxWidth)
                boundsBehavior: Flickable.StopAtBounds
                model: page.screen.rows
                delegate: TrackingCard {
                    width: list.cardWidth
                    x: (list.width - width) / 2
                    screen: page.screen
                    host: page
                }
                // Each time the list stands at its very end, the next page is asked for (the
                // screen sends one at a time).
                onContentYChanged: if (atYEnd) page.screen.loadMore()
                onCountChanged: if (atYEnd) page.screen.loadMore()
                ScrollBar.vertical: ScrollBar { }
            }
        }

        SearchPanel {
            objectName: "searchPanel"
            visible: page.screen.panelShown
            width: parent.width
            height: page.screen.panelOffset
            screen: page.screen
        }
    }

    NumberAnimation {
        id: toTop
        target: list
        property: "contentY"
        easing.type: Easing.InOutQuad
    }
    Connections {
        target: page.screen
        function onScrollToTopRequested(durationMs) {
            toTop.stop();
            toTop.duration = durationMs;
            toTop.to = list.originY - list.topMargin;
            toTop.start();
        }
    }

    // The carrier synchronisation.
    FloatingButton {
        id: syncButton
        objectName: "syncButton"
        anchors.left: parent.left
        anchors.bottom: footer.top
        anchors.margins: 16
        icon: "all_inclusive"
        face: Theme.secondary
        onClicked: page.screen.synchronise()
    }
    // The shipment report.
    FloatingButton {
        id: reportButton
        objectName: "reportButton"
        anchors.right: parent.right
        anchors.bottom: footer.top
        anchors.margins: 16
        icon: "filter_list"
        face: page.config.primaryColor
        onClicked: page.screen.openReport()
    }
    // The export of every shipment the list shows (its keyword), in the format chosen.
    FloatingButton {
        id: exportButton
        objectName: "exportButton"
        anchors.right: parent.right
        anchors.bottom: reportButton.top
        anchors.margins: 16
        icon: "download"
        face: Theme.secondary
        onClicked: exportMenu.open()
    }
    Popup {
        id: exportMenu
        objectName: "exportMenu"
        x: page.width - width - 16
        y: exportButton.y - height - 8
        padding: 12
        background: MenuBackground { }
        contentItem: ExportButtons {
            onChosen: (format) => {
                exportMenu.close();
                page.screen.exportList(format);
            }
        }
    }

    // The row menu and the status menu, shared by every row.
    property int menuRow: -1
    function openRowMenu(row, anchor) {
        page.menuRow = row;
        const at = anchor.mapToItem(page, anchor.width - rowMenu.width - 8, 8);
        rowMenu.x = at.x;
        rowMenu.y = at.y;
        rowMenu.open();
    }
    function openStatusMenu(row, current, anchor) {
        statusMenu.openAt(row, current, anchor);
    }
    Popup {
        id: rowMenu
        objectName: "rowMenu"
        padding: 0
        width: 190
        background: MenuBackground { }
        contentItem: Column {
            Repeater {
                model: page.screen.rowMenu
                delegate: Rectangle {
                    required property var modelData
                    width: 190
                    height: 48
                    color: entryArea.pressed ? Theme.pressed : Theme.surface
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 16
                        spacing: 8
                        Icon { name: modelData.icon; size: 18; color: modelData.ink; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: modelData.title; font.pixelSize: 15; font.bold: true; color: Theme.text87; anchors.verticalCenter: parent.verticalCenter }
                    }
                    MouseArea {
                        id: entryArea
                        anchors.fill: parent
                        onClicked: {
                            rowMenu.close();
                            page.screen.rowAction(modelData.action, page.menuRow);
                        }
                    }
                }
            }
        }
    }
    // Above the bottom bar when it would not fit under the line.
    StatusMenu {
        id: statusMenu
        objectName: "statusMenu"
        bottomSpace: 72
        statuses: page.screen.statuses
        onChosen: (row, index) => page.screen.chooseStatus(row, index)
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
