import QtQuick
import QtQuick.Window
import "kit"

// The one window: every route of the navigator laid over the previous one. Screens below the
// topmost screen stay alive but hidden; dialogs and sheets lie over a dimmed screen.
// A plain window: the controls library loads only with the first screen that uses it, so the
// sign-in screen draws its first frame sooner.
Window {
    id: window
    required property var navigator
    required property var config

    width: 1280
    height: 720
    visible: true
    title: "velmora"
    color: config.accentColor

    Repeater {
        model: window.navigator
        // The topmost route has the keyboard: a dialog's keys never reach the screen under it,
        // and the screen's field that had them has them again when the dialog closes.
        delegate: FocusScope {
            id: routeItem
            required property int index
            required property var route
            required property string kind
            required property url source
            required property var screen

            anchors.fill: parent
            visible: index >= window.navigator.topScreenIndex
            z: index
            focus: index === window.navigator.count - 1

            // Dimmed layer under a dialog or a sheet; a tap closes it when it allows that.
            Rectangle {
                anchors.fill: parent
                visible: routeItem.kind !== "screen"
                color: Theme.scrim
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (routeItem.route.dismissible) window.navigator.dismissTop()
                }
            }

            ResponsiveWrapper {
                anchors.fill: parent
                visible: routeItem.kind === "screen"
                active: routeItem.kind === "screen"
                source: routeItem.source
                screen: routeItem.screen
            }

            Loader {
                id: dialogLoader
                active: routeItem.kind === "dialog"
                anchors.centerIn: parent
                width: Math.min(parent.width - 80, 400)
                focus: active
                // Enter anywhere in a dialog presses its main button (a focused button takes
                // its own Enter first).
                Keys.onReturnPressed: window.navigator.acceptTop()
                Keys.onEnterPressed: window.navigator.acceptTop()
                Component.onCompleted: if (active) setSource(routeItem.source, { "screen": routeItem.screen, "route": routeItem.route })
            }

            Loader {
                id: sheetLoader
                active: routeItem.kind === "sheet"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: item ? Math.min((item as Item).implicitHeight, parent.height * 0.9) : 0
                focus: active
                Component.onCompleted: if (active) setSource(routeItem.source, { "screen": routeItem.screen, "route": routeItem.route })
            }
        }
    }

    // Esc closes what a tap outside would close.
    Shortcut {
        sequence: window.navigator.keys.dialogClose.sequence
        enabled: window.navigator.topDismissible
        onActivated: window.navigator.dismissTop()
    }

    MessageBars {
        anchors.fill: parent
        z: 10000
        bars: window.navigator.messageBars
    }
}
