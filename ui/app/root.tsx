// The root screen: exactly one of the lobby, one table, several tables or the
// six-max simulator.
import { useEffect } from 'preact/hooks';
import { t } from './i18n';
import { LangControl } from './lang_control';
import { Lobby } from './lobby';
import type { ProfileMenuCtrl } from './profile_menu_ctrl';
import type { RootCtrl } from './root_ctrl';
import { StoreBanner } from './store_notice';
import { EngineTournament } from '../tournament/api';
import { TableScreen } from '../tournament/view';
import { MultiTableScreen } from '../tournament/multi/view';
import { SheetsOutsideGame } from '../tournament/sheets/outside';
import { SimulatorScreen, simulatorCore } from '../training/simulator/view';

function SingleTable({ root }: { root: RootCtrl }) {
  const game = root.single!;
  if (!(game instanceof EngineTournament)) {
    // A game without a table view (tests of the shell).
    return (
      <div class="table-screen" data-screen="table">
        <header class="top-bar">
          <span class="brand">{game.s.cfg.name}</span>
          <button onClick={root.quitSingle}>{t('Quitter', 'Quit')}</button>
        </header>
        <LangControl inGame />
      </div>
    );
  }
  return <TableScreen game={game} prefs={root.prefs} setPrefs={root.setPrefs} quit={root.quitSingle} redraw={root.redraw} />;
}

function MultiScreen({ root }: { root: RootCtrl }) {
  const games = root.multi!;
  if (games.every((g) => g instanceof EngineTournament)) {
    return <MultiTableScreen games={games as EngineTournament[]} prefs={root.prefs} setPrefs={root.setPrefs} backToLobby={root.backToLobby}
      close={root.closeGame} redraw={root.redraw} />;
  }
  // Games without a table view (tests of the shell).
  return (
    <div class="multi-screen" data-screen="multi">
      <header class="top-bar">
        <span class="brand">{t('Multi-tables', 'Multi-tabling')}</span>
        <button onClick={root.backToLobby}>{t('Retour au lobby', 'Back to lobby')}</button>
      </header>
      <main class="lobby-body">
        {games.map((g, i) => (
          <section class="card" key={i}>
            <h2>{g.s.cfg.name}</h2>
            {g.s.phase !== 'playing' && <button onClick={() => root.closeGame(g)}>{t('Fermer', 'Close')}</button>}
          </section>
        ))}
      </main>
    </div>
  );
}

function SixScreen({ root }: { root: RootCtrl }) {
  const core = simulatorCore();
  if (!core) {
    // A page started without the core (tests of the shell).
    return (
      <div data-screen="six">
        <header class="top-bar">
          <span class="brand">{t('Ranges préflop', 'Preflop ranges')}</span>
          <button onClick={root.quitSix}>{t('Quitter', 'Quit')}</button>
        </header>
      </div>
    );
  }
  return <SimulatorScreen core={core} start={root.six!} prefs={root.prefs} quit={root.quitSix} />;
}

function Screen({ root, menu }: { root: RootCtrl; menu: ProfileMenuCtrl }) {
  switch (root.screen()) {
    case 'table':
      return <SingleTable root={root} />;
    case 'multi':
      return <MultiScreen root={root} />;
    case 'six':
      return <SixScreen root={root} />;
    default:
      return <Lobby key={root.lobbyGeneration} root={root} menu={menu} />;
  }
}

export function Root({ root, menu }: { root: RootCtrl; menu: ProfileMenuCtrl }) {
  useEffect(() => root.firstShow(), []);
  return (
    <>
      <Screen root={root} menu={menu} />
      <StoreBanner notices={root.notices} dismiss={root.dismissNotices} />
      <SheetsOutsideGame />
    </>
  );
}
