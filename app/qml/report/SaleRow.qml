import QtQuick
import "../kit"
import Brisko as Brisko

// One row of the sales report: the header of a day, or one sale of that day (its number and
// code, sold lines, totals and shipment button).
Item {
    id: row
    property Brisko.ReportSaleState screen
    property real windowWidth: width
    required property int index
    required property string kind
    required property string date
    required property int number
    required property string code
    required property bool cancelled
    required property var lines
    required property string totalAmount
    required property string totalDiscount
    required property string totalPayment
    required property int shipment
    readonly property bool isDay: kind === "day"
    height: isDay ? dayHeader.height + 12 : sale.height

    Rectangle {
        id: dayHeader
        visible: row.isDay
        y: 12
        x: 8
        width: parent.width - 16
        height: dayText.implicitHeight + 16
        color: Theme.infoDark
        radius: 6
        Text {
            id: dayText
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            width: parent.width - 24
            text: "ວັນທີ: " + row.date
            color: Theme.onColor
            font.pixelSize: 16
            font.bold: true
            elide: Text.ElideRight
        }
    }

    Column {
        id: sale
        visible: !row.isDay
        x: 8
        width: parent.width - 16

        // Number within the day, sale code, cancel mark.
        Rectangle {
            width: parent.width
            height: 40
            color: Theme.stripe
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: cancelMark.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text { text: "ລໍາດັບ: "; font.pixelSize: 14; anchors.verticalCenter: parent.verticalCenter }
                Text { text: row.number; font.pixelSize: 14; font.bold: true; color: Theme.highlight; anchors.verticalCenter: parent.verticalCenter }
                Icon { name: "more_vert"; size: 18; color: Theme.highlight; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: "ເລກທີຂາຍ: " + row.code + " "
                    font.pixelSize: 14
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, parent.width - 120)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Icon {
                id: cancelMark
                objectName: "cancelMark"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "cancel"
                color: row.cancelled ? Theme.inactive : Theme.alert
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    enabled: !row.cancelled
                    cursorShape: Qt.PointingHandCursor
                    onClicked: row.screen.cancelSale(row.index)
                }
            }
        }

        // Sold lines, as received.
        Rectangle {
            width: parent.width
            height: linesColumn.implicitHeight + 8
            color: Theme.surface
            Column {
                id: linesColumn
                y: 4
                x: 12
                width: parent.width - 24
                Repeater {
                    model: row.lines
                    delegate: Item {
                        required property var modelData
                        width: linesColumn.width
                        height: 30
                        Text {
                            anchors.left: parent.left
                            anchors.right: figures.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.item
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                        Text {
                            id: figures
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: "ຈຳນວນ: " + modelData.quantity + "   ລາຄາ: " + modelData.amount + " ກີບ"
                            font.pixelSize: 14
                            color: Theme.text87
                        }
                    }
                }
            }
        }

        // Totals, the rule and the shipment button.
        Rectangle {
            width: parent.width
            height: totals.implicitHeight + 16
            color: Theme.stripeLight
            Column {
                id: totals
                y: 8
                anchors.right: parent.right
                anchors.rightMargin: 12
                width: parent.width - 24
                spacing: 4
                Text { anchors.right: parent.right; text: "ລວມທັງໝົດ: " + row.totalAmount + " ກີບ"; font.pixelSize: 15; font.bold: true; color: Theme.textBlack }
                Text { anchors.right: parent.right; text: "ສ່ວນຫຼຸດ: " + row.totalDiscount + " ກີບ"; font.pixelSize: 15; color: Theme.figureGreen }
                Text { anchors.right: parent.right; text: "ເງີນຕ້ອງຈ່າຍ: " + row.totalPayment + " ກີບ"; font.pixelSize: 15; color: Theme.figureRed }
                Rectangle { anchors.right: parent.right; width: row.windowWidth * 0.4; height: 2; color: row.screen.config.accentColor }
                Rectangle {
                    objectName: "shipmentButton"
                    anchors.right: parent.right
                    width: shipRow.implicitWidth + 24
                    height: 36
                    radius: 18
                    color: Theme.surface
                    border.color: Theme.borderStrong
                    opacity: row.shipment === 0 ? 0.7 : 1
                    Row {
                        id: shipRow
                        anchors.centerIn: parent
                        spacing: 6
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 20
                            name: row.shipment === 1 ? "local_shipping" : "done_all"
                            color: row.shipment === 0 ? Theme.alert : (row.shipment === 2 ? Theme.success : Theme.info)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.shipment === 0 ? "ຖຶກຍົກເລີກແລ້ວ" : (row.shipment === 1 ? "ຍັງບໍ່ຈັດສົ່ງ" : "ຈັດສົ່ງແລ້ວ")
                            font.pixelSize: 14
                            font.bold: true
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: row.shipment !== 0
                        cursorShape: Qt.PointingHandCursor
                        onClicked: row.screen.openShipment(row.index)
                    }
                }
            }
        }
        Item { width: 1; height: 6 }
    }
}
