import QtQuick
import Brisko as Brisko

// The calendar dialog: the month with arrows either side, a grid of days from Monday, the
// chosen day, and the two buttons.
Rectangle {
    id: dialog
    required property Brisko.DatePickerState screen
    property var route
    readonly property var picker: screen
    width: parent ? parent.width : 360
    implicitHeight: column.implicitHeight + 32
    height: implicitHeight
    radius: 16
    color: Theme.surface

    MouseArea { anchors.fill: parent }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 8

        Text {
            text: dialog.picker.selectedText
            font.pixelSize: 22
            font.bold: true
            color: Theme.accent
        }
        Item {
            width: parent.width
            height: 40
            Icon {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_left"
                opacity: dialog.picker.canGoBack ? 1 : 0.3
                MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: dialog.picker.previousMonth() }
            }
            Text {
                anchors.centerIn: parent
                text: dialog.picker.monthTitle
                font.pixelSize: 16
                font.bold: true
            }
            Icon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                opacity: dialog.picker.canGoOn ? 1 : 0.3
                MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: dialog.picker.nextMonth() }
            }
        }
        Grid {
            id: grid
            columns: 7
            width: parent.width
            readonly property real cell: width / 7
            Repeater {
                model: dialog.picker.weekdays
                delegate: Text {
                    required property string modelData
                    width: grid.cell
                    height: 32
                    text: modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 13
                    color: Theme.text54
                }
            }
            Repeater {
                model: dialog.picker.days
                delegate: Item {
                    required property var modelData
                    width: grid.cell
                    height: 36
                    Rectangle {
                        anchors.centerIn: parent
                        width: 32; height: 32; radius: 16
                        visible: modelData.day > 0 && modelData.selected
                        color: Theme.accent
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: modelData.day > 0
                        text: modelData.day
                        font.pixelSize: 14
                        color: modelData.selected ? Theme.onColor : (modelData.enabled ? Theme.text87 : Theme.text26)
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: modelData.day > 0 && modelData.enabled
                        onClicked: dialog.picker.select(modelData.day)
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 24
            Text {
                text: "ຍົກເລີກ"
                font.pixelSize: 15
                font.bold: true
                color: Theme.infoLight
                MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: dialog.picker.dismiss() }
            }
            Text {
                text: "ຕົກລົງ"
                font.pixelSize: 15
                font.bold: true
                color: Theme.accent
                MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: dialog.picker.accept() }
                KeyHint { text: window.navigator.keys.dialogAccept.hint }
            }
        }
    }
}
