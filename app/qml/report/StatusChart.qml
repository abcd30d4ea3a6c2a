import QtQuick
import QtCharts
import "../kit"
import Brisko as Brisko

// Shipments per status: one bar a status with its count, the delivered status in the lists'
// green and the others in their red. Drawn by Qt Charts, loaded with this screen only.
Rectangle {
    id: panel
    required property Brisko.ReportTrackingState screen
    implicitHeight: 340
    radius: 8
    color: Theme.surface
    border.color: Theme.border

    Text {
        id: title
        x: 12
        y: 10
        text: "ຈຳນວນອໍເດີຕາມສະຖານະ"
        font.pixelSize: 15
        font.bold: true
        color: Theme.textBlack
    }

    ChartView {
        objectName: "statusChartView"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: title.bottom
        anchors.bottom: parent.bottom
        legend.visible: false
        antialiasing: true
        backgroundColor: "transparent"
        margins.left: 4
        margins.right: 12
        margins.top: 0
        margins.bottom: 4

        CategoryAxis {
            id: statuses
            labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
            labelsFont.pixelSize: 12
            labelsColor: Theme.text87
            truncateLabels: false
            gridVisible: false
            lineVisible: false
        }
        CategoryAxis {
            id: counts
            labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
            labelsFont.pixelSize: 11
            labelsColor: Theme.text54
            gridLineColor: Theme.border
            lineVisible: false
            Component.onCompleted: panel.screen.attachChartAxes(statuses, counts)
        }

        HorizontalStackedBarSeries {
            axisY: statuses
            axisX: counts
            barWidth: 0.6
            BarSet {
                label: "ສຳເລັດ"
                color: Theme.success
                borderWidth: 0
                borderColor: "transparent"
                values: panel.screen.deliveredCounts
            }
            BarSet {
                label: "ສະຖານະອື່ນ"
                color: Theme.alert
                borderWidth: 0
                borderColor: "transparent"
                values: panel.screen.otherCounts
            }
        }
    }
}
