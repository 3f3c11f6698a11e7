// Lists the user's bookmarks through the application's page functions; a
// click on one applies it.
function listFavorites() {
    if (typeof zopAPI === "undefined" || !zopAPI.createPromise) {
        return;
    }
    zopAPI.createPromise("getFavorites").then(function (favorites) {
        var list = document.getElementById("favorites");
        list.innerHTML = "";
        if (favorites.length === 0) {
            list.innerHTML = "<li>(no bookmarks)</li>";
        }
        favorites.forEach(function (favorite) {
            var item = document.createElement("li");
            var link = document.createElement("a");
            link.href = "#";
            link.textContent = favorite.name;
            link.onclick = function () {
                zopAPI.createPromise("applyFavorite", favorite.id);
                return false;
            };
            item.appendChild(link);
            list.appendChild(item);
        });
    });
}
