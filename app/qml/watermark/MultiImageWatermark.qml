import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The batch logo watermark: the chosen photos two a row, the pick and run buttons, and the side
// panel with the way home, the corner choices and their preview.
Rectangle {
    id: page
    required property Brisko.MultiImageWatermarkState screen
    readonly property var config: screen.config
    color: Theme.background

    AppBar {
        id: bar
        title: "ຮູບພາບ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "menu"
        onLeading: panel.open()

        // Choose logo.
        Rectangle {
            objectName: "chooseLogo"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: logoRow.implicitWidth + 20
            height: 40
            radius: 8
            color: logoArea.pressed ? Theme.pressedOnColor : "transparent"
            Row {
                id: logoRow
                anchors.centerIn: parent
                spacing: 6
                Icon { name: "image"; color: page.config.onPrimaryColor; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: "ເລືອກ Logo"
                    color: page.config.onPrimaryColor
                    font.pixelSize: 15
                    font.bold: true
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            MouseArea { id: logoArea; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.pickLogo() }
        }
    }

    Text {
        anchors.centerIn: grid
        visible: !page.screen.hasPhotos
        text: "ຍັງບໍ່ໄດ້ເລືອກຮູບ..."
        font.pixelSize: 16
        color: Theme.text87
    }

    GridView {
        id: grid
        objectName: "photoGrid"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        anchors.margins: 4
        visible: page.screen.hasPhotos
        clip: true
        // Two photos a row; a wide window shows more, smaller ones (about 300 wide each)
        // rather than two huge ones.
        readonly property int columns: width > 1000 ? Math.floor(width / 300) : 2
        cellWidth: Math.floor(width / columns)
        cellHeight: cellWidth
        boundsBehavior: Flickable.StopAtBounds
        model: page.screen.photos
        delegate: Item {
            id: cell
            required property var modelData
            width: grid.cellWidth
            height: grid.cellHeight
            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                radius: 6
                color: Theme.surface
                border.width: 1
                border.color: Theme.border
                clip: true
                Image {
                    id: photo
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: name.top
                    anchors.margins: 4
                    source: cell.modelData.source
                    sourceSize.width: width * 2
                    sourceSize.height: height * 2
                    fillMode: Image.PreserveAspectFit
                    // Upright as the phone that took it says, as it will be saved.
                    autoTransform: true
                    asynchronous: true
                }
                Text {
                    id: name
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    leftPadding: 8
                    rightPadding: 8
                    bottomPadding: 6
                    topPadding: 2
                    text: cell.modelData.name
                    font.pixelSize: 14
                    color: Theme.text87
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
        ScrollBar.vertical: ScrollBar { }
    }

    Item {
        id: buttons
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 72
        FilledButton {
            objectName: "pickPhotos"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width / 2 - 24)
            text: "ເລືອກຮູບພາບ"
            face: Theme.primary
            ink: Theme.onColor
            border.width: 0
            onClicked: page.screen.pickPhotos()
        }
        FilledButton {
            objectName: "runBatch"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width / 2 - 24)
            text: "ດໍາເນີນການ"
            face: Theme.confirm
            ink: Theme.onColor
            border.width: 0
            enabled: page.screen.canRun
            onClicked: page.screen.runBatch()
        }
    }

    Drawer {
        id: panel
        objectName: "watermarkPanel"
        width: Math.min(304, page.width * 0.85)
        height: page.height
        background: Rectangle { color: Theme.surface }

        Flickable {
            anchors.fill: parent
            contentHeight: panelColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: panelColumn
                width: parent.width

                Rectangle {
                    width: parent.width
                    height: 170
                    color: page.config.accentColor
                    Column {
                        anchors.centerIn: parent
                        width: parent.width - 32
                        spacing: 12
                        Rectangle {
                            width: 80; height: 80; radius: 40
                            anchors.horizontalCenter: parent.horizontalCenter
                            color: Theme.surface
                            clip: true
                            Image {
                                anchors.fill: parent
                                anchors.margins: 2
                                source: page.screen.logoSource
                                sourceSize.width: 160
                                sourceSize.height: 160
                                fillMode: Image.PreserveAspectFit
                            }
                        }
                        Text {
                            width: parent.width
                            text: "ກໍານົດລິຂະສິດຮູບພາບ"
                            color: Theme.onColor
                            font.bold: true
                            font.pixelSize: 16
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                    }
                }

                ItemDelegate {
                    objectName: "goHome"
                    width: parent.width
                    height: 52
                    onClicked: { panel.close(); page.screen.goHome() }
                    contentItem: Row {
                        spacing: 16
                        Icon { name: "home"; color: page.config.primaryColor; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: "ກັບໜ້າຫຼັກ"
                            font.bold: true
                            font.pixelSize: 15
                            color: Theme.textBlack
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }

                Rectangle { x: 16; width: parent.width - 32; height: 1; color: Theme.border }

                Repeater {
                    model: page.screen.corners
                    delegate: RadioButton {
                        required property var modelData
                        width: panelColumn.width
                        text: modelData.title
                        font.pixelSize: 15
                        // The screen decides: a tap asks it, the mark follows its corner.
                        checkable: false
                        checked: page.screen.corner === modelData.corner
                        Material.accent: page.config.primaryColor
                        onClicked: page.screen.chooseCorner(modelData.corner)
                    }
                }

                Item {
                    width: parent.width
                    height: 216
                    Image {
                        objectName: "cornerPreview"
                        anchors.centerIn: parent
                        width: 200
                        height: 200
                        source: page.screen.previewSource
                        sourceSize.width: 400
                        sourceSize.height: 400
                        fillMode: Image.PreserveAspectFit
                    }
                }
            }
        }
    }
}
