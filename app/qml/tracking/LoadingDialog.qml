import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// A progress indicator and its text while the server works.
Rectangle {
    id: dialog
    required property Brisko.DialogContentState screen
    property var route
    width: parent ? parent.width : 360
    implicitHeight: 96
    height: implicitHeight
    radius: 16
    color: Theme.surface

    MouseArea { anchors.fill: parent }

    Row {
        anchors.centerIn: parent
        spacing: 20
        BusyIndicator { running: true; width: 48; height: 48; Material.accent: Theme.primary }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: dialog.screen.text
            font.pixelSize: 16
            color: Theme.text87
        }
    }
}
