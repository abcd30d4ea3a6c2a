import QtQuick
import QtQuick.Shapes
import "../kit"
import Brisko as Brisko

// The sales chart: sales as bars, the profit as a line over them, the amounts' axis at the left,
// the days or months under the bars, and the tapped bar's figures at the bottom.
Rectangle {
    id: panel
    required property Brisko.SalesChartState chart
    readonly property int axisWidth: 92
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

    Item {
        id: plot
        objectName: "chartPlot"
        anchors.left: parent.left
        anchors.leftMargin: panel.axisWidth
        anchors.top: legend.bottom
        anchors.topMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.bottom: detail.top
        anchors.bottomMargin: 30

        Binding {
            target: panel.chart
            property: "plotSize"
            value: Qt.size(plot.width, plot.height)
        }

        Repeater {
            model: panel.chart.ticks
            delegate: Item {
                required property var modelData
                y: modelData.y
                width: plot.width
                Rectangle { width: parent.width; height: 1; color: Theme.border }
                Text {
                    x: -width - 6
                    y: -height / 2
                    text: parent.modelData.text
                    font.pixelSize: 11
                    color: Theme.text54
                }
            }
        }

        Repeater {
            model: panel.chart.bars
            delegate: Item {
                id: slot
                required property int index
                required property var modelData
                objectName: "bar" + index
                x: modelData.slotX
                width: modelData.slotWidth
                height: plot.height
                Rectangle {
                    x: slot.modelData.x - slot.modelData.slotX
                    y: slot.modelData.y
                    width: slot.modelData.width
                    height: Math.max(1, slot.modelData.height)
                    color: slot.index === panel.chart.selectedBar ? Theme.secondary : Theme.figureBlue
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: plot.height + 6
                    text: slot.modelData.label
                    font.pixelSize: 11
                    color: Theme.text54
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: panel.chart.tapBar(slot.index)
                }
            }
        }

        Shape {
            anchors.fill: parent
            ShapePath {
                strokeColor: Theme.figureGreen
                strokeWidth: 2
                fillColor: "transparent"
                PathPolyline { path: panel.chart.profitPoints }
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
