import QtQuick
import Brisko as Brisko

// The printers a print can go to, in a bottom sheet 80 % of the window high; a tap connects.
Rectangle {
    id: sheet
    required property Brisko.PrinterSheetState screen
    property var route
    readonly property var chooser: screen.chooser
    implicitHeight: window.height * 0.8
    color: Theme.surface
    radius: 16

    MouseArea { anchors.fill: parent }

    Text {
        id: title
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        text: "ເລືອກເຊື່ອມຕໍ່"
        font.pixelSize: 16
        font.bold: true
    }
    Rectangle { id: divider; anchors.top: title.bottom; anchors.topMargin: 12; width: parent.width; height: 1; color: Theme.border }

    Text {
        objectName: "printerSheetEmpty"
        visible: !!sheet.chooser && sheet.chooser.devices.length === 0 && text.length > 0
        anchors.top: divider.bottom
        anchors.topMargin: 24
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: sheet.chooser ? sheet.chooser.emptyText : ""
        font.pixelSize: 15
        color: Theme.text54
    }

    ListView {
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: sheet.chooser ? sheet.chooser.devices : []
        delegate: Item {
            id: entry
            required property var modelData
            readonly property bool connected: sheet.chooser && modelData.id === sheet.chooser.connected
            width: ListView.view.width
            height: 64
            Row {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 16
                Icon { id: icon; name: sheet.chooser ? sheet.chooser.icon : ""; color: Theme.infoLight; anchors.verticalCenter: parent.verticalCenter }
                Column {
                    width: parent.width - icon.width - parent.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text { width: parent.width; text: entry.modelData.name; font.pixelSize: 16; elide: Text.ElideRight }
                    Item {
                        width: parent.width
                        height: detail.implicitHeight
                        Text {
                            id: detail
                            width: parent.width - (state.visible ? state.implicitWidth + 8 : 0)
                            text: entry.modelData.detail
                            font.pixelSize: 13
                            color: Theme.text54
                            elide: Text.ElideRight
                        }
                        Text { id: state; anchors.right: parent.right; visible: entry.connected; text: "ເຊື່ອມຕໍ່ແລ້ວ"; font.pixelSize: 13; font.bold: true; color: Theme.success }
                    }
                }
            }
            Rectangle { anchors.bottom: parent.bottom; x: 16; width: parent.width - 32; height: 1; color: Theme.dividerLight }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: sheet.chooser.choose(entry.modelData.id) }
        }
    }
}
