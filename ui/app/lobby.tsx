// The lobby screen as the root shows it: a fresh controller each time the
// root builds the lobby anew (after a game, it re-reads saves and results).
import { useState } from 'preact/hooks';
import { LobbyCtrl } from './lobby/ctrl';
import { LobbyView } from './lobby/view';
import type { ProfileMenuCtrl } from './profile_menu_ctrl';
import type { RootCtrl } from './root_ctrl';
import { tournaments } from './tournament';

export function Lobby({ root, menu }: { root: RootCtrl; menu: ProfileMenuCtrl }) {
  const [ctrl] = useState(
    () =>
      new LobbyCtrl(
        {
          get prefs() {
            return root.prefs;
          },
          setPrefs: root.setPrefs,
          start: (cfg, name, pace, mode) => root.start(cfg, name, pace, mode),
          resume: (text) => {
            if (!root.resume(text)) return false;
            root.pageHide(); // the imported game becomes the save at once
            return true;
          },
          resumeMulti: () => root.resumeMulti(),
          restart: () => location.reload(),
          get canPlay() {
            return tournaments() !== null;
          },
        },
        root.redraw,
        root.lobbyTab,
      ),
  );
  return <LobbyView ctrl={ctrl} menu={menu} />;
}
