import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The installer download's progress: a bar, the rounded percentage below it, and a button that
// only hides the dialog (the download goes on).
Rectangle {
    id: dialog
    required property Brisko.DownloadProgressState screen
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

        Text {
            width: parent.width
            text: "ກຳລັງດາວໂຫຼດ..."
            font.pixelSize: 20
            font.bold: true
            color: Theme.text87
            wrapMode: Text.Wrap
        }
        ProgressBar {
            objectName: "downloadBar"
            width: parent.width
            from: 0
            to: 1
            value: dialog.screen.progress
            Material.accent: Theme.primary
        }
        Text {
            objectName: "downloadPercent"
            width: parent.width
            text: dialog.screen.percentText
            font.pixelSize: 15
            color: Theme.text87
        }
        FilledButton {
            objectName: "downloadCancel"
            anchors.right: parent.right
            text: "ຍົກເລີກ"
            height: 40
            fontSize: 15
            face: Theme.surface
            ink: Theme.primary
            border.width: 0
            onClicked: window.navigator.close(dialog.route)
        }
    }
}
