import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"

// The totals of one shipment status: waiting, an error, no data, or the figures; a tap opens
// the shipment list of that status whatever it shows.
Rectangle {
    id: root
    property var card
    signal opened()
    radius: 10
    color: root.card.state === 3 ? Theme.surface : Theme.pendingCardFill
    border.color: Theme.figureCardOutline
    border.width: root.card.state === 3 ? 1 : 0

    BusyIndicator {
        anchors.centerIn: parent
        visible: root.card.state === 0
        running: visible
    }
    Icon {
        anchors.centerIn: parent
        visible: root.card.state === 1
        name: "error"
        size: 40
        color: Theme.error
    }
    Icon {
        anchors.centerIn: parent
        visible: root.card.state === 2
        name: "error_outline"
        size: 40
        color: Theme.onColor
    }

    Column {
        visible: root.card.state === 3
        anchors.fill: parent
        anchors.margins: 8
        spacing: 2
        Row {
            width: parent.width
            spacing: 4
            Icon { id: chart; name: "bar_chart"; size: 20; color: Theme.info; anchors.verticalCenter: parent.verticalCenter }
            Text {
                width: parent.width - chart.width - 4
                text: root.card.status
                font.pixelSize: 14
                font.bold: true
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Rectangle { width: parent.width; height: 1; color: Theme.border }
        Repeater {
            model: [
                { label: "ຈຳນວນ:", value: root.card.total, unit: "ລາຍການ", color: Theme.figureRed },
                { label: "ຕົ້ນທຶນ:", value: root.card.buy, unit: "ກີບ", color: Theme.figureBlue },
                { label: "ກຳໄລ:", value: root.card.profit, unit: "ກີບ", color: Theme.figureGreen },
                { label: "ລວມເງິນ:", value: root.card.sale, unit: "ກີບ", color: Theme.textBlack }
            ]
            // A figure too wide for the card scrolls sideways within its row.
            delegate: Flickable {
                required property var modelData
                width: parent.width
                height: 27
                contentWidth: line.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                interactive: contentWidth > width
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: line
                    height: parent.height
                    spacing: 4
                    Text { text: modelData.label; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: modelData.value; font.pixelSize: 13; font.bold: true; color: modelData.color; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: modelData.unit; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        cursorShape: Qt.PointingHandCursor
        onClicked: root.opened()
    }
}
