import QtQuick
import QtCharts
import "../kit"
import Brisko as Brisko

// The sales chart: sales as bars, the profit as a line over them, the amounts' axis at the left,
// the days or months under the bars, and the tapped bar's figures at the bottom. Drawn by Qt
// Charts, loaded with this screen only.
Rectangle {
    id: panel
    required property Brisko.SalesChartState chart
    implicitHeight: 380
    radius: 8
    color: Theme.surface
    border.color: Theme.border

    Text {
        id: title
        x: 12
        y: 10
        text: "ຍອດຂາຍ ແລະ ກຳໄລ"
        font.pixelSize: 16
        font.bold: true
        color: Theme.textBlack
    }

    Row {
        id: periods
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 6
        spacing: 6
        Repeater {
            model: ["30 ມື້", "12 ເດືອນ"]
            delegate: Rectangle {
                required property int index
                required property string modelData
                objectName: index === 0 ? "chartDays" : "chartMonths"
                readonly property bool chosen: panel.chart.period === index
                width: periodText.implicitWidth + 20
                height: 30
                radius: 15
                color: chosen ? Theme.primary : Theme.surface
                border.color: Theme.borderStrong
                Text {
                    id: periodText
                    anchors.centerIn: parent
                    text: parent.modelData
                    font.pixelSize: 13
                    font.bold: true
                    color: parent.chosen ? Theme.onColor : Theme.text87
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: panel.chart.showPeriod(parent.index)
                }
            }
        }
    }

    Row {
        id: legend
        x: 12
        anchors.top: periods.bottom
        anchors.topMargin: 8
        spacing: 16
        Row {
            spacing: 6
            Rectangle { width: 14; height: 14; color: Theme.figureBlue; anchors.verticalCenter: parent.verticalCenter }
            Text { text: "ຍອດຂາຍ (ກີບ)"; font.pixelSize: 13; color: Theme.text87 }
        }
        Row {
            spacing: 6
            Rectangle { width: 18; height: 3; color: Theme.figureGreen; anchors.verticalCenter: parent.verticalCenter }
            Text { text: "ກຳໄລ (ກີບ)"; font.pixelSize: 13; color: Theme.text87 }
        }
    }

    ChartView {
        id: plot
        objectName: "salesChartView"
        anchors.left: parent.left
        anchors.top: legend.bottom
        anchors.right: parent.right
        anchors.bottom: detail.top
        anchors.bottomMargin: 4
        legend.visible: false
        antialiasing: true
        backgroundColor: "transparent"
        margins.left: 4
        margins.right: 8
        margins.top: 4
        margins.bottom: 0

        Binding {
            target: panel.chart
            property: "plotWidth"
            value: plot.plotArea.width
        }

        CategoryAxis {
            id: names
            labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
            labelsFont.pixelSize: 11
            labelsColor: Theme.text54
            gridVisible: false
            lineVisible: false
        }
        CategoryAxis {
            id: amounts
            labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
            labelsFont.pixelSize: 11
            labelsColor: Theme.text54
            gridLineColor: Theme.border
            lineVisible: false
            Component.onCompleted: panel.chart.attachAxes(names, amounts)
        }

        // The tapped bar is the same bar drawn from the second set, in the other colour.
        StackedBarSeries {
            id: sales
            objectName: "salesBars"
            axisX: names
            axisY: amounts
            barWidth: 0.7
            BarSet {
                label: "ຍອດຂາຍ (ກີບ)"
                color: Theme.figureBlue
                borderWidth: 0
                borderColor: "transparent"
                values: panel.chart.salesValues
            }
            BarSet {
                label: "ແທ່ງທີ່ເລືອກ"
                color: Theme.secondary
                borderWidth: 0
                borderColor: "transparent"
                values: panel.chart.selectedValues
            }
            onClicked: (index, barset) => panel.chart.tapBar(index)
        }
        LineSeries {
            id: profit
            axisX: names
            axisY: amounts
            color: Theme.figureGreen
            width: 2
            VXYModelMapper {
                model: panel.chart.profitLine
                xColumn: 0
                yColumn: 1
            }
        }
    }

    Text {
        anchors.centerIn: plot
        visible: !panel.chart.loaded
        text: "ບໍ່ມີຂໍ້ມູນ"
        font.pixelSize: 16
        font.bold: true
        color: Theme.inactive
    }

    Text {
        id: detail
        objectName: "chartDetail"
        x: 12
        width: parent.width - 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        text: panel.chart.detail
        font.pixelSize: 14
        color: Theme.text87
        wrapMode: Text.Wrap
    }
}
