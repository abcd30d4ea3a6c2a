import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

Rectangle {
    id: page
    required property Brisko.HomeState screen
    readonly property var config: screen.config
    readonly property bool wide: width > 500
    color: config.accentColor

    AppBar {
        id: bar
        title: "ໜ້າຫຼັກ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "menu"
        trailingIcon: "notifications"
        trailingBadge: page.screen.longPendingCount
        onLeading: drawer.open()
        onTrailing: page.screen.openLongPending()
        WaitingSalesButton {
            anchors.right: parent.right
            anchors.rightMargin: 56
            anchors.verticalCenter: parent.verticalCenter
            count: page.screen.waitingCount
            foreground: page.config.onPrimaryColor
            onClicked: page.screen.openWaitingSales()
        }
    }

    Flickable {
        id: grid
        objectName: "tileArea"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: fabs.top
        anchors.bottomMargin: 8
        // Where the help button lies over the tiles, room below the last row lets it scroll
        // up clear of the button.
        readonly property bool helpOverTiles: tiles.x + tiles.width > help.x
        contentHeight: tiles.implicitHeight + 32 + (helpOverTiles ? Math.max(0, y + height - help.y) : 0)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Grid {
            id: tiles
            objectName: "tiles"
            readonly property int columnCount: page.wide ? 3 : 2
            // On a wide window the tiles keep to a readable width, centred, instead of
            // stretching across the screen.
            readonly property real span: Math.min(grid.width, Theme.contentMaxWidth)
            readonly property real tileWidth: (span - 16 * (columnCount + 1)) / columnCount
            columns: columnCount
            spacing: 16
            x: (grid.width - span) / 2 + 16
            y: 16
            Repeater {
                model: page.screen.tiles
                delegate: Rectangle {
                    required property int index
                    required property var modelData
                    width: tiles.tileWidth
                    height: page.wide ? 250 : tiles.tileWidth
                    radius: 12
                    color: page.config.surfaceColor
                    Rectangle { z: -1; x: 0; y: 4; width: parent.width; height: parent.height; radius: 12; color: Theme.tileShadow }
                    Column {
                        anchors.centerIn: parent
                        width: parent.width
                        spacing: 8
                        Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: modelData.icon
                            size: 50
                            color: page.config.accentColor
                        }
                        Text {
                            width: parent.width
                            text: modelData.title
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            font.pixelSize: 16
                            font.bold: true
                            color: page.config.textColor
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: page.screen.openTile(index)
                    }
                }
            }
        }
    }

    // The help button: right edge, its bottom at 26 % of the window height.
    Rectangle {
        id: help
        objectName: "helpButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: page.height - page.height * 0.26 - height
        z: 3
        width: helpRow.implicitWidth + 36
        height: 48
        radius: height / 2
        color: helpArea.pressed ? Theme.positive : Theme.confirm
        Row {
            id: helpRow
            anchors.centerIn: parent
            spacing: 8
            Icon { name: "support_agent"; color: Theme.onColor; anchors.verticalCenter: parent.verticalCenter }
            Text { text: "ຊ່ວຍເຫຼຶອ"; color: Theme.onColor; font.pixelSize: 15; font.bold: true; anchors.verticalCenter: parent.verticalCenter }
        }
        MouseArea { id: helpArea; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.help() }
    }

    Row {
        id: fabs
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: footer.top
        anchors.bottomMargin: 16
        spacing: 12
        z: 3
        RoundAction {
            iconName: "place"
            tip: "ເຄື່ອງຮອດສາຂາແລ້ວ"
            tipShown: page.screen.onTop
            count: page.screen.arrivedCount
            enabled: page.screen.arrivedCount > 0
            iconColor: page.config.accentColor
            onActivated: page.screen.openArrived()
        }
        RoundAction {
            iconName: "clean_hands"
            tip: "ລູກຄ້າເອົາເຄື່ອງແລ້ວ"
            tipShown: page.screen.onTop
            count: page.screen.collectedCount
            enabled: page.screen.collectedCount > 0
            iconColor: page.config.accentColor
            onActivated: page.screen.openCollected()
        }
        RoundAction {
            objectName: "byStatusButton"
            iconName: "filter_alt"
            tip: "ຕາມສະຖານະ"
            tipShown: page.screen.onTop
            iconColor: page.config.accentColor
            onActivated: page.screen.openByStatus()
        }
    }

    FooterBar {
        id: footer
        menu: page.screen.menuFooter
        config: page.config
    }

    // Busy layer while the stored user is being looked up.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: bar.height
        visible: page.screen.loading
        color: Theme.loadingScrim
        z: 4
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
            Material.accent: Theme.primary
        }
    }

    MenuLeftDrawer {
        id: drawer
        menu: page.screen.menuLeft
        config: page.config
    }
}
