import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The watermark run's progress: a spinner as the title, the waiting text and how many photos are
// saved so far.
Rectangle {
    id: dialog
    required property Brisko.WatermarkProgressState screen
    property var route
    width: parent ? parent.width : 360
    implicitHeight: column.implicitHeight + 48
    height: implicitHeight
    radius: 16
    color: Theme.surface

    MouseArea { anchors.fill: parent }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 16

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: true
            Material.accent: Theme.primary
        }
        Text {
            width: parent.width
            text: "ກໍາລັງດໍາເນີນການຢູ່ໃຊ້ເວລາໜ້ອຍໜື່ງ..."
            font.pixelSize: 16
            color: Theme.text87
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "progressCount"
            width: parent.width
            text: dialog.screen.countText
            font.pixelSize: 15
            font.bold: true
            color: Theme.text87
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
