import QtQuick
import "../kit"

// One sales summary: the title on dark amber, then the number of sales and the three totals.
Rectangle {
    id: card
    property var summary
    width: parent ? parent.width : 360
    height: column.implicitHeight
    radius: 8
    color: Theme.surface
    border.color: Theme.border
    clip: true

    Column {
        id: column
        width: parent.width
        Rectangle {
            width: parent.width
            height: titleText.implicitHeight + 20
            color: Theme.secondary
            radius: 8
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 8; color: parent.color }
            Icon { id: icon; x: 12; anchors.verticalCenter: parent.verticalCenter; name: "date_range"; color: Theme.textBlack }
            Text {
                id: titleText
                anchors.left: icon.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: card.summary.title
                font.pixelSize: 16
                font.bold: true
                color: Theme.textBlack
                wrapMode: Text.Wrap
            }
        }
        Repeater {
            model: [
                { label: "ລາຍການຂາຍ:", value: card.summary.count, color: Theme.figureBlue, bold: false },
                { label: "ລວມເງີນທັງໝົດ:", value: card.summary.all, color: Theme.textBlack, labelColor: Theme.text87, bold: true },
                { label: "ລວມເງີນຕົ້ນທືນ:", value: card.summary.capital, color: Theme.figureRed, bold: false },
                { label: "ລວມເງີນກໍາໄລ:", value: card.summary.profit, color: Theme.figureGreen, bold: false }
            ]
            delegate: Item {
                required property var modelData
                width: column.width
                height: 36
                Text {
                    id: label
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.label
                    font.pixelSize: 15
                    // A label takes its figure's colour unless its entry names another.
                    color: modelData.labelColor ?? modelData.color
                }
                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.left: label.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: modelData.value
                    font.pixelSize: 15
                    font.bold: modelData.bold
                    color: modelData.color
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                }
            }
        }
        // The profit after the expenses of the same days.
        Item {
            objectName: "afterExpenses"
            visible: card.summary.afterShown === true
            width: column.width
            height: visible ? 36 : 0
            Rectangle { x: 12; width: parent.width - 24; height: 1; color: Theme.border }
            Text {
                id: afterLabel
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "ກຳໄລຫຼັງຫັກລາຍຈ່າຍ:"
                font.pixelSize: 15
                font.bold: true
                color: Theme.figureGreen
            }
            Text {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.left: afterLabel.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: card.summary.afterExpenses ?? ""
                font.pixelSize: 15
                font.bold: true
                color: Theme.figureGreen
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
            }
        }
        Item { width: 1; height: 6 }
    }
}
