import QtQuick
import QtQuick.Controls
import "../kit"

// A row's status menu: the statuses in order, the row's own checked. Opened under the row's
// status line, or higher up when it would not fit above `bottomSpace`.
Popup {
    id: menu
    property alias statuses: choices.statuses
    property int row: -1
    property int bottomSpace: 8
    // `index` is the position in `statuses`.
    signal chosen(int row, int index)

    padding: 0
    width: Math.min(300, parent.width - 16)
    background: MenuBackground { }
    contentItem: StatusChoices {
        id: choices
        onChosen: index => {
            menu.close();
            menu.chosen(menu.row, index);
        }
    }

    function openAt(row, current, anchor) {
        menu.row = row;
        choices.current = current;
        const at = anchor.mapToItem(menu.parent, 0, anchor.height);
        menu.x = Math.max(8, Math.min(at.x, menu.parent.width - menu.width - 8));
        menu.y = Math.max(8, Math.min(at.y, menu.parent.height - choices.statuses.length * 48 - menu.bottomSpace));
        menu.open();
    }
}
