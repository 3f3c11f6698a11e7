// Forwards the page's uncaught script errors to the application's log.
window.onerror = function (msg, url, lineNo, columnNo, error) {
    var text;
    try {
        text = JSON.stringify(error);
    } catch (e) {
        text = String(error);
    }
    var handlers = window.webkit && window.webkit.messageHandlers;
    if (handlers && handlers.logError) {
        handlers.logError.postMessage({
            msg: String(msg),
            url: String(url),
            lineNo: lineNo || 0,
            columnNo: columnNo || 0,
            error: text === undefined ? "" : text
        });
    }
    return false;
};
