import QtQuick
import "../kit"

// One line of a shipment row: a label and its value, the value wrapping under itself.
Row {
    id: line
    property string label
    property string value
    property bool bold: false
    property color ink: Theme.text87
    property int maxLines: 0
    property bool selectable: false
    width: parent ? parent.width : 300

    FontMetrics {
        id: lineHeight
        font.pixelSize: 14
        font.bold: line.bold
    }
    Text {
        id: caption
        text: line.label
        font.pixelSize: 14
        color: Theme.text87
    }
    TextEdit {
        width: line.width - caption.width
        // At most `maxLines` lines show.
        height: line.maxLines > 0 ? Math.min(implicitHeight, line.maxLines * lineHeight.height) : implicitHeight
        clip: true
        visible: line.selectable
        readOnly: true
        selectByMouse: true
        text: line.value
        font.pixelSize: 14
        font.bold: line.bold
        color: line.ink
        wrapMode: TextEdit.Wrap
    }
    Text {
        width: line.width - caption.width
        visible: !line.selectable
        text: line.value
        font.pixelSize: 14
        font.bold: line.bold
        color: line.ink
        wrapMode: Text.Wrap
        maximumLineCount: line.maxLines > 0 ? line.maxLines : 1000
        elide: line.maxLines > 0 ? Text.ElideRight : Text.ElideNone
    }
}
