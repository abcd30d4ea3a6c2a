import QtQuick
import QtQuick.Controls
import "../kit"

// The search panel's calendar: a month at a time, a day to choose, and the two buttons.
Rectangle {
    id: dialog
    property var screen
    property var route
    width: parent ? parent.width : 360
    implicitHeight: column.implicitHeight + 32
    height: implicitHeight
    radius: 16
    color: "white"

    MouseArea { anchors.fill: parent }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 8

        Text {
            text: Qt.formatDate(dialog.screen.selected, "ddd, d MMM yyyy")
            font.pixelSize: 22
            font.bold: true
            color: "#B71C1C"
        }
        Item {
            width: parent.width
            height: 40
            Icon {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_left"
                opacity: dialog.screen.canGoBack ? 1 : 0.3
                TapHandler { onTapped: dialog.screen.previousMonth() }
            }
            Text {
                anchors.centerIn: parent
                text: dialog.screen.title
                font.pixelSize: 16
                font.bold: true
                color: "#DE000000"
            }
            Icon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                opacity: dialog.screen.canGoOn ? 1 : 0.3
                TapHandler { onTapped: dialog.screen.nextMonth() }
            }
        }
        DayOfWeekRow {
            width: parent.width
            locale: Qt.locale("en_US")
            delegate: Text {
                required property string shortName
                text: shortName
                font.pixelSize: 12
                color: "#8A000000"
                horizontalAlignment: Text.AlignHCenter
            }
        }
        MonthGrid {
            id: grid
            width: parent.width
            month: dialog.screen.month
            year: dialog.screen.year
            locale: Qt.locale("en_US")
            delegate: Item {
                required property int day
                required property int month
                required property int year
                readonly property bool chosen: year === dialog.screen.selected.getFullYear() && month === dialog.screen.selected.getMonth()
                                               && day === dialog.screen.selected.getDate()
                implicitWidth: 36
                implicitHeight: 36
                opacity: month === grid.month ? 1 : 0.35
                Rectangle {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    radius: 17
                    color: parent.chosen ? "#B71C1C" : "transparent"
                }
                Text {
                    anchors.centerIn: parent
                    text: parent.day
                    font.pixelSize: 14
                    color: parent.chosen ? "white" : "#DE000000"
                }
            }
            onClicked: date => dialog.screen.selected = date
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            FilledButton {
                text: "Cancel"
                height: 40
                fontSize: 15
                border.width: 0
                ink: "#1976D2"
                onClicked: dialog.screen.cancel()
            }
            FilledButton {
                text: "OK"
                height: 40
                fontSize: 15
                border.width: 0
                ink: "#1976D2"
                onClicked: dialog.screen.confirm()
            }
        }
    }
}
