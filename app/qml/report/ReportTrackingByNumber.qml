import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The money of one order: the header and a white panel with the five rows.
Rectangle {
    id: sheet
    required property Brisko.ReportTrackingByNumberState screen
    property var route
    readonly property var config: screen.config
    implicitHeight: header.height + 16 + panel.height + 24
    color: Theme.surface
    radius: 16

    MouseArea { anchors.fill: parent }

    Rectangle {
        id: header
        width: parent.width
        height: 56
        radius: 16
        color: sheet.config.accentColor
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
        Row {
            anchors.centerIn: parent
            spacing: 8
            Icon { name: "list"; color: Theme.onColor; anchors.verticalCenter: parent.verticalCenter }
            Text { text: "ສະຫຼຸບລາຍການຂາຍນີ້"; color: Theme.onColor; font.pixelSize: 18; font.bold: true; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    Item {
        id: panel
        anchors.top: header.bottom
        anchors.topMargin: 16
        x: 16
        width: parent.width - 32
        height: sheet.screen.loading ? 80 : content.implicitHeight
        BusyIndicator {
            anchors.centerIn: parent
            visible: sheet.screen.loading
            running: visible
            Material.accent: sheet.config.primaryColor
        }
        Column {
            id: content
            visible: !sheet.screen.loading
            width: parent.width
            spacing: 8
            FigureRows {
                width: parent.width
                fontSize: 16
                model: sheet.screen.rows
            }
            Text {
                objectName: "noFigures"
                visible: sheet.screen.failed
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "ບໍ່ມີຂໍ້ມູນ"
                font.pixelSize: 16
                font.bold: true
                color: Theme.inactive
            }
        }
    }
}
