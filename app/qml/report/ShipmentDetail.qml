import QtQuick
import "../kit"
import Brisko as Brisko

// The shipment made for a sale: the header and eight labelled values.
Rectangle {
    id: sheet
    required property Brisko.ShipmentDetailState screen
    property var route
    implicitHeight: header.height + column.implicitHeight + 32
    color: Theme.surface
    radius: 16

    MouseArea { anchors.fill: parent }

    Rectangle {
        id: header
        width: parent.width
        height: 56
        radius: 16
        color: sheet.screen.accent
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
        Row {
            anchors.centerIn: parent
            spacing: 8
            Icon { name: "list"; color: Theme.onColor; anchors.verticalCenter: parent.verticalCenter }
            Text { text: "ລາຍລະອຽດການຈັດສົ່ງ"; color: Theme.onColor; font.pixelSize: 18; font.bold: true; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    Column {
        id: column
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        spacing: 8
        Repeater {
            model: sheet.screen.rows
            delegate: Text {
                required property var modelData
                width: column.width
                text: modelData.label + modelData.value
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }
        }
    }
}
