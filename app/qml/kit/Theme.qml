pragma Singleton
import QtQuick

QtObject {
    readonly property string fontFamily: "Noto Sans Lao"
    readonly property string iconFamily: "Material Icons"
    readonly property color text87: "#DE000000"
}
