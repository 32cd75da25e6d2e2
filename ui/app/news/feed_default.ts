// The news feed the build ships with. The host may be set up for another
// (it answers "plugin:news|feed"); outside the host the page's content
// security policy admits this feed's origin and no other.
export const DEFAULT_FEED = { url: 'https://www.pokernews.com/rss.php', source: 'PokerNews', label: 'PokerNews' };
