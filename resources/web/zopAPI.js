// The page's way to the application's native functions: createPromise posts a
// call of the function's name to the page's own window, where the application
// picks it up, and returns a promise that the application settles through
// resolvePromise.
var zopAPI = typeof zopAPI === "undefined" || zopAPI === null ? {} : zopAPI;
(function (api) {
    var waiting = {};

    api.generateUUID = function () {
        var d = new Date().getTime();
        return "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".replace(/[xy]/g, function (c) {
            var r = Math.floor((d + Math.random() * 16) % 16);
            d = Math.floor(d / 16);
            return (c === "x" ? r : (r & 0x3) | 0x8).toString(16);
        });
    };

    api.createPromise = function (functionName, args) {
        return new Promise(function (resolve, reject) {
            var argsText = args === undefined || args === null ? undefined : JSON.stringify(args);
            var promiseId = api.generateUUID();
            waiting[promiseId] = { resolve: resolve, reject: reject };
            var body = { promiseId: promiseId };
            if (argsText !== undefined) {
                body.args = argsText;
            }
            // The application's relay takes calls posted to this window by this
            // window only; calls from other frames go nowhere.
            window.postMessage({ zopBridgeCall: functionName, body: body }, "*");
        });
    };

    api.resolvePromise = function (promiseId, data, error) {
        var entry = waiting[promiseId];
        delete waiting[promiseId];
        if (error) {
            entry.reject(new Error(error));
        } else {
            entry.resolve(JSON.parse(data));
        }
    };
})(zopAPI);
