import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// Money received: a range of days, its totals by how the money came, by platform, and per day.
Rectangle {
    id: page
    required property Brisko.ReportIncomeState screen
    readonly property var config: screen.config
    readonly property bool wide: width >= 900
    color: Theme.background

    AppBar {
        id: bar
        title: "ລາຍງານລາຍຮັບ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "menu"
        onLeading: drawer.open()
    }

    Flickable {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 16
            y: 16
            width: Math.min(body.width - 32, 960)
            spacing: 12

            RangeFields {
                width: parent.width
                range: page.screen.range
                wide: page.wide
                buttonColor: page.config.primaryColor
                onSearch: page.screen.search()
            }

            ExportButtons {
                onChosen: (format) => page.screen.exportReport(format)
            }

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !page.screen.loaded
                running: visible
                Material.accent: page.config.primaryColor
            }

            Rectangle {
                objectName: "incomeTotals"
                visible: page.screen.loaded
                width: parent.width
                height: totals.implicitHeight + 24
                radius: 8
                color: Theme.surface
                border.color: Theme.border
                Flow {
                    id: totals
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 24
                    FigureRows {
                        width: page.wide ? (totals.width - 24) / 2 : totals.width
                        model: page.screen.totalRows
                    }
                    TotalBars {
                        width: page.wide ? (totals.width - 24) / 2 : totals.width
                        title: "ຕາມຊ່ອງທາງ"
                        rows: page.screen.platformRows
                        barColor: Theme.figureGreen
                    }
                }
            }

            Rectangle {
                objectName: "incomeDays"
                visible: page.screen.loaded
                width: parent.width
                height: days.implicitHeight + 16
                radius: 8
                color: Theme.surface
                border.color: Theme.border
                Column {
                    id: days
                    x: 12
                    y: 8
                    width: parent.width - 24
                    // The day's figures in five columns: the date, then the amounts at the right.
                    DayLine {
                        header: true
                        line: ({ date: "ວັນທີ", cash: "ເງິນສົດ", transfer: "ເງິນໂອນ", cod: "COD", total: "ລວມ" })
                    }
                    Repeater {
                        model: page.screen.dayRows
                        delegate: DayLine {
                            required property var modelData
                            line: modelData
                        }
                    }
                    Text {
                        visible: page.screen.dayRows.length === 0
                        width: parent.width
                        topPadding: 12
                        bottomPadding: 12
                        horizontalAlignment: Text.AlignHCenter
                        text: "ບໍ່ມີຂໍ້ມູນ"
                        font.pixelSize: 16
                        font.bold: true
                        color: Theme.inactive
                    }
                }
            }
        }
    }

    component DayLine: Item {
        id: day
        property var line
        property bool header: false
        width: parent ? parent.width : 0
        height: 30
        readonly property real cell: (width - 110) / 4
        Text { x: 0; width: 110; anchors.verticalCenter: parent.verticalCenter; text: day.line.date; font.pixelSize: 13; font.bold: day.header; color: Theme.text87 }
        Repeater {
            model: ["cash", "transfer", "cod", "total"]
            delegate: Text {
                required property int index
                required property string modelData
                x: 110 + index * day.cell
                width: day.cell
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: day.line[modelData]
                font.pixelSize: 13
                font.bold: day.header || index === 3
                color: Theme.text87
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
            }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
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
