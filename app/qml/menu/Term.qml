import QtQuick
import "../kit"
import Brisko as Brisko

// The terms of use, shown as a bottom sheet.
Rectangle {
    id: sheet
    required property Brisko.ScreenState screen
    property var route
    implicitHeight: bar.height + body.implicitHeight + 48
    color: Theme.surface
    radius: 16

    MouseArea { anchors.fill: parent }

    AppBar {
        id: bar
        title: "ຂໍ້ກໍານົດ ແລະ ເງື່ອນໄຂການນໍາໃຊ້"
        background: sheet.screen.config.primaryColor
        foreground: sheet.screen.config.onPrimaryColor
        leadingIcon: "close"
        onLeading: window.navigator.close(sheet.route)
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: body.implicitHeight + 32
        clip: true
        Column {
            id: body
            x: 16
            y: 16
            width: sheet.width - 32
            spacing: 12
            Text {
                width: parent.width
                text: "ຂໍ້ກໍານົດ ແລະ ເງື່ອນໄຂການນໍາໃຊ້ (ແອັບ Brisko)"
                font.bold: true
                font.pixelSize: 18
                wrapMode: Text.Wrap
            }
            Rectangle { width: parent.width; height: 1; color: sheet.screen.config.primaryColor }
            Repeater {
                model: [
                    "ແອັບ Brisko ເປັນໂປແກຣມຊ່ວຍຈັດການຂາຍໃນໜ້າຮ້ານ ແລະ ການຈັດການສິນຄ້າ, ບັນທຶກຂໍ້ມູນສິນຄ້າ ແລະ ການຂາຍ, ສະແດງລາຍງານການຂາຍປະຈຳມື້, ຄຳນວນຕົ້ນທຶນ ແລະ ກຳໄລ, ພ້ອມທັງການຕິດຕາມສະຖານະການຈັດສົ່ງສິນຄ້າໃຫ້ລູກຄ້າ.",
                    "",
                    "ດ້ວຍການໃຊ້ແອັບ Brisko ທ່ານຍອມຮັບ ແລະ ເຂົ້າໃຈວ່າ ແອັບນີ້ໃຫ້ໃຊ້ໂດຍບໍ່ມີການຮັບປະກັນຮູບແບບໃດໆ, ຜູ້ພັດທະນາບໍ່ຮັບຜິດຊອບຕໍ່ຄວາມຂັດຂ້ອງ ຫຼື ຄວາມເສຍຫາຍທີ່ເກີດຈາກການນຳໃຊ້ໃນອຸປະກອນຂອງທ່ານ ລວມທັງຄວາມເສຍຫາຍຂໍ້ມູນທຸກປະເພດ."
                ]
                delegate: Text {
                    required property string modelData
                    width: body.width
                    text: "       " + modelData
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                    lineHeight: 1.2
                }
            }
        }
    }
}
