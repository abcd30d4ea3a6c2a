import QtQuick
import QtQuick.Controls
import "../kit"
import Brisko as Brisko

// The search panel: the keyword field with the status filter menu and the calendar, and the
// search button.
Rectangle {
    id: panel
    property Brisko.ListTrackingState screen
    color: Theme.surface
    z: 4

    function openStatusMenu() {
        statusMenu.open();
    }

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        Text {
            text: "ປ້ອນລະຫັດຂົນສົ່ງ, ສະຖານະ, ເບິໂທ ຫຼຶ ວັນທີ"
            font.pixelSize: 12
            color: keyword.activeFocus ? Theme.accent : Theme.fieldLabel
            width: parent.width
            elide: Text.ElideRight
        }
        Rectangle {
            width: parent.width
            height: 44
            radius: 6
            border.width: keyword.activeFocus ? 2 : 1
            border.color: keyword.activeFocus ? Theme.accent : Theme.fieldOutline

            Icon {
                id: filterIcon
                objectName: "statusFilterButton"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "filter_list"
                color: Theme.text54
                MouseArea { anchors.fill: parent; anchors.margins: -8; cursorShape: Qt.PointingHandCursor; onClicked: panel.openStatusMenu() }
            }
            TextInput {
                id: keyword
                objectName: "searchField"
                anchors.left: filterIcon.right
                anchors.right: trailing.left
                anchors.margins: 8
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 16
                color: Theme.text87
                clip: true
                selectByMouse: true
                text: panel.screen.searchText
                onTextEdited: panel.screen.searchText = text
                onAccepted: panel.screen.search()
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    visible: keyword.text.length === 0
                    text: "ປ້ອນລະຫັດຂົນສົ່ງ, ສະຖານະ, ເບິໂທ ຫຼຶ ວັນທີ"
                    color: Theme.text54
                    font.pixelSize: 14
                    elide: Text.ElideRight
                }
            }
            Icon {
                id: trailing
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                name: panel.screen.searchText.length > 0 ? "close" : "calendar_today"
                color: Theme.text54
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    cursorShape: Qt.PointingHandCursor
                    onClicked: panel.screen.searchText.length > 0 ? panel.screen.clearSearchText() : panel.screen.pickDate()
                }
            }

            Popup {
                id: statusMenu
                objectName: "statusFilterMenu"
                y: parent.height
                padding: 0
                width: Math.min(300, panel.width - 24)
                background: MenuBackground { }
                contentItem: StatusChoices {
                    statuses: panel.screen.statuses
                    current: panel.screen.searchText
                    onChosen: index => {
                        statusMenu.close();
                        panel.screen.chooseFilterStatus(index);
                    }
                }
            }
        }
        FilledButton {
            objectName: "searchButton"
            width: parent.width
            height: 40
            text: "ຄົ້ນຫາ"
            leadingIcon: "search"
            fontSize: 15
            face: Theme.primary
            ink: Theme.onColor
            border.width: 0
            onClicked: panel.screen.search()
        }
    }
}
