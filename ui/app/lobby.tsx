// The lobby until its own screen arrives: the top bar with the profile menu,
// the language setting, and the games that can be started or resumed.
import { LangControl } from './lang_control';
import { t } from './i18n';
import { ProfileMenu } from './profile_menu';
import type { ProfileMenuCtrl } from './profile_menu_ctrl';
import type { RootCtrl } from './root_ctrl';
import { KEY, readJson, readText } from './storage';
import { tournaments } from './tournament';

export function Lobby({ root, menu }: { root: RootCtrl; menu: ProfileMenuCtrl }) {
  const canPlay = tournaments() !== null;
  const saved = canPlay ? readText(KEY.save) : null;
  const multi = canPlay ? readJson<unknown>(KEY.multi, null) : null;
  return (
    <div class="lobby" data-screen="lobby">
      <header class="top-bar">
        <span class="brand">Vaskel Poker</span>
        <ProfileMenu ctrl={menu} />
      </header>
      <main class="lobby-body">
        {canPlay && (
          <section class="card">
            <h2>{t('Tournois', 'Tournaments')}</h2>
            <button
              class="primary"
              onClick={() => root.start({ name: t('Partie rapide', 'Quick game'), fieldSize: 9, buyin: 0, seed: Date.now() % 1e9 }, root.prefs.name, root.prefs.pace, 'learn')}
            >
              {t('Nouvelle partie', 'New game')}
            </button>
            {saved !== null && <button onClick={() => root.resume(saved)}>{t('Reprendre la partie', 'Resume the game')}</button>}
            {Array.isArray(multi) && multi.length > 0 && (
              <button onClick={() => root.resumeMulti()}>{t('Reprendre les tables', 'Resume the tables')}</button>
            )}
          </section>
        )}
        <section class="card">
          <h2>{t('Réglages', 'Settings')}</h2>
          <LangControl />
        </section>
        <section class="card">
          <h2>{t('Bientôt', 'Coming soon')}</h2>
          <p class="muted">
            {t(
              'Tournois, parcours, ranges, table finale, entraînement, postflop, fuites et statistiques arrivent ici.',
              'Tournaments, learning path, ranges, final table, training, postflop, leaks and statistics will live here.',
            )}
          </p>
        </section>
      </main>
    </div>
  );
}
