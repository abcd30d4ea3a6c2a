import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// Sales summaries: the five period cards with the sales chart beside them (below them on a
// narrow window), or the date range search with its result.
Rectangle {
    id: page
    required property Brisko.ReportSummarySaleState screen
    readonly property var config: screen.config
    // Room for the chart beside the 720 of the cards.
    readonly property bool wide: width >= 1120
    color: Theme.background

    AppBar {
        id: bar
        title: "ສະຫຼຸບການຂາຍ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "menu"
        trailingIcon: "search"
        onLeading: drawer.open()
        onTrailing: page.screen.toggleSearch()
    }

    BusyIndicator {
        objectName: "loading"
        anchors.centerIn: periods
        visible: !page.screen.searchMode && !page.screen.periodsLoaded
        running: visible
        Material.accent: page.config.primaryColor
    }

    Flickable {
        id: periods
        objectName: "periods"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        visible: !page.screen.searchMode && page.screen.periodsLoaded
        contentHeight: (page.wide ? Math.max(periodColumn.implicitHeight, salesChart.height) : periodColumn.implicitHeight + 12 + salesChart.height) + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        SalesChart {
            id: salesChart
            objectName: "salesChart"
            chart: page.screen.chart
            x: page.wide ? periodColumn.x + periodColumn.width + 16 : periodColumn.x
            y: page.wide ? 16 : periodColumn.y + periodColumn.implicitHeight + 12
            width: page.wide ? periods.width - x - 16 : periodColumn.width
            height: page.wide ? 440 : 380
        }
        Column {
            id: periodColumn
            x: 16
            y: 16
            width: Math.min(periods.width - 32, 720)
            spacing: 12
            FilledButton {
                objectName: "printDayClose"
                text: "ພິມປິດຍອດມື້ນີ້"
                leadingIcon: "print"
                enabled: !page.screen.printing
                onClicked: page.screen.printClose()
            }
            Repeater {
                model: page.screen.periodCards
                delegate: Item {
                    required property var modelData
                    width: periodColumn.width
                    height: modelData.shown ? summary.height : 0
                    SummaryCard {
                        id: summary
                        objectName: "periodCard"
                        visible: parent.modelData.shown
                        width: parent.width
                        summary: parent.modelData
                    }
                }
            }
        }
    }

    Flickable {
        id: range
        objectName: "range"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        visible: page.screen.searchMode
        contentHeight: rangeColumn.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: rangeColumn
            x: 16
            y: 16
            width: Math.min(range.width - 32, 720)
            spacing: 12
            DateField {
                width: parent.width
                label: "ເລືອກວັນທີເລີ່ມ"
                text: page.screen.startText
                onEdited: (text) => page.screen.startText = text
                onCalendar: page.screen.pickDate(0)
            }
            DateField {
                width: parent.width
                label: "ເລືອກວັນທີສີ້ນສຸດ"
                text: page.screen.endText
                onEdited: (text) => page.screen.endText = text
                onCalendar: page.screen.pickDate(1)
            }
            SearchButton {
                anchors.horizontalCenter: parent.horizontalCenter
                color: page.config.primaryColor
                onClicked: page.screen.search()
            }
            Rectangle {
                objectName: "noRange"
                visible: !page.screen.hasRange
                width: parent.width
                height: 120
                radius: 8
                color: Theme.surface
                Text {
                    anchors.centerIn: parent
                    text: "ບໍ່ມີຂໍ້ມູນ"
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.inactive
                }
            }
            SummaryCard {
                objectName: "rangeCard"
                visible: page.screen.hasRange
                width: parent.width
                summary: page.screen.rangeCard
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
