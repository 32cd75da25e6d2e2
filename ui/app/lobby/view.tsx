// The lobby: the bar with the ten tabs over the selected tab, and the
// settings dialog.
import { useEffect } from 'preact/hooks';
import { money, oneDecimal, ordinal, whole } from '../format';
import { t } from '../i18n';
import { LangControl } from '../lang_control';
import { ProfileMenu } from '../profile_menu';
import type { ProfileMenuCtrl } from '../profile_menu_ctrl';
import { NAME_MAX } from '../profiles';
import { FELTS, ROOMS, feltOf, roomGradient, roomOf } from '../../tournament/geometry';
import { HOME_PRESETS, PACES, SHORTCUTS, SOON, TABS, TIPS, TRAINING, isEvening, paceOf, tipIndex, tx } from './content';
import type { LobbyCtrl, SavedSummary } from './ctrl';
import { StatsPage } from '../../tournament/stats/view';
import { RangesTab } from '../../training/ranges/view';
import { TournamentsPage } from '../../tournament/setup/view';
import { catalog, setupAvailable } from '../../tournament/setup/api';
import { ArticleList, ArticleReader } from '../../training/articles/view';
import { NewsPanel } from '../news/view';
import { QuizPage } from '../../training/quiz/view';
import { TimedPage } from '../../training/timed/view';
import { HuPage } from '../../training/hu/view';
import { IcmPage } from '../../training/icm_drills/view';
import { LeaksPage } from '../../training/leaks/view';
import { FinalTablePage } from '../../training/final_table/view';
import { PostflopTab } from '../../training/postflop/view';
import { LearnPage } from '../../training/learn/view';
import './lobby.css';

function Diamond({ filled = false }: { filled?: boolean }) {
  return (
    <svg class="diamond" viewBox="0 0 16 16" width="16" height="16" aria-hidden="true">
      <path d="M8 1 L15 8 L8 15 L1 8 Z" fill={filled ? 'currentColor' : 'none'} stroke="currentColor" stroke-width="1.6" />
    </svg>
  );
}

function Gear() {
  return (
    <svg viewBox="0 0 24 24" width="16" height="16" aria-hidden="true">
      <path fill="currentColor" d="M19.4 13a7.5 7.5 0 0 0 0-2l2.1-1.6-2-3.5-2.5 1a7.6 7.6 0 0 0-1.7-1L15 3h-4l-.3 2.9a7.6 7.6 0 0 0-1.7 1l-2.5-1-2 3.5L6.6 11a7.5 7.5 0 0 0 0 2l-2.1 1.6 2 3.5 2.5-1a7.6 7.6 0 0 0 1.7 1L11 21h4l.3-2.9a7.6 7.6 0 0 0 1.7-1l2.5 1 2-3.5zM13 15.5a3.5 3.5 0 1 1 0-7 3.5 3.5 0 0 1 0 7z" />
    </svg>
  );
}

function NavBar({ ctrl, menu }: { ctrl: LobbyCtrl; menu: ProfileMenuCtrl }) {
  return (
    <header class="lobby-nav">
      <button class="logo" aria-label="Vaskel Poker" onClick={() => ctrl.select('home')}>
        <Diamond />
        <span class="logo-text">Vaskel Poker</span>
      </button>
      <nav class="tabs" role="tablist">
        {TABS.map((tab) => (
          <button
            key={tab.id}
            role="tab"
            aria-selected={ctrl.tab === tab.id}
            class={ctrl.tab === tab.id ? 'tab selected' : 'tab'}
            data-tab={tab.id}
            onClick={() => ctrl.select(tab.id)}
          >
            {t(tab.fr, tab.en)}
            {tab.id === 'tournois' && ctrl.inProgress && <span class="dot" title={t('Tournoi en cours', 'Tournament in progress')} />}
          </button>
        ))}
      </nav>
      <span class="spacer" />
      <ProfileMenu ctrl={menu} />
      <button class="settings-button" aria-label={t('Réglages', 'Settings')} title={t('Pseudo, langue, tapis, fond, rythme, coach', 'Screen name, language, felt, background, pace, coach')} onClick={ctrl.openSettings}>
        <Gear /> <span class="label-text">{t('Réglages', 'Settings')}</span>
      </button>
    </header>
  );
}

function AbandonButton({ ctrl, which, paid }: { ctrl: LobbyCtrl; which: 'single' | 'multi'; paid: boolean }) {
  const armed = ctrl.armed === which;
  return (
    <button class={armed ? 'danger armed' : 'danger'} onClick={() => ctrl.pressAbandon(which)}>
      {armed ? (paid ? t('Confirmer (buy-in perdu)', 'Confirm (buy-in lost)') : t('Confirmer l’abandon', 'Confirm abandoning')) : t('Abandonner', 'Abandon')}
    </button>
  );
}

const SERIOUS = () => t(' · mode Sérieux', ' · Serious mode');

function progressLine(s: SavedSummary): string {
  return t(
    `${whole(s.remaining)} restant(s) sur ${whole(s.field)} · niveau ${s.level} · ${whole(s.hands)} mains jouées · ${s.correctPct} % de décisions correctes`,
    `${whole(s.remaining)} left of ${whole(s.field)} · level ${s.level} · ${whole(s.hands)} hands played · ${s.correctPct}% correct decisions`,
  );
}

// A save the engine refused: why, and the means to copy it or remove it.
function AsideCard({ ctrl }: { ctrl: LobbyCtrl }) {
  const a = ctrl.aside!;
  const armed = ctrl.armed === 'aside';
  return (
    <section class="resume-card refused" data-card="aside">
      <div class="eyebrow">{t('Sauvegarde refusée', 'Save refused')}</div>
      <h3>{a.name || t('Tournoi en cours', 'Tournament in progress')}</h3>
      <p class="why">{t(`Ce tournoi ne peut pas être repris : ${a.why.fr}.`, `This tournament can't be resumed: ${a.why.en}.`)}</p>
      <p class="muted">
        {t(
          'Sa sauvegarde est mise de côté : copie-la pour la garder, puis supprime-la. Les parties rapides restent ouvertes.',
          'Its save has been set aside: copy it to keep it, then delete it. Quick games stay open.',
        )}
      </p>
      <div class="row">
        <button onClick={() => void ctrl.copyAside()}>{t('Copier la sauvegarde', 'Copy the save')}</button>
        <button class={armed ? 'danger armed' : 'danger'} onClick={ctrl.pressRemoveAside}>
          {armed ? t('Confirmer la suppression', 'Confirm deleting') : t('Supprimer', 'Delete')}
        </button>
        <span class="status" role="status">{ctrl.copyStatus}</span>
      </div>
    </section>
  );
}

export function ResumeCards({ ctrl }: { ctrl: LobbyCtrl }) {
  const m = ctrl.multi;
  const names = [...new Set(m.map((x) => x.name))].join(', ');
  const multiPaid = m.some((x) => ctrl.paid(x));
  const singlePaid = ctrl.paid(ctrl.saved);
  return (
    <>
      {ctrl.aside && <AsideCard ctrl={ctrl} />}
      {ctrl.canPlay && m.length > 0 && (
        <section class="resume-card" data-card="multi">
          <div class="eyebrow">{t('Multitable en cours', 'Multi-tabling in progress')}{multiPaid && SERIOUS()}</div>
          <h3>{(m.length === 1 ? t('1 table : ', '1 table: ') : t(`${m.length} tables : `, `${m.length} tables: `)) + names}</h3>
          <div class="row">
            <button class="primary" onClick={ctrl.resumeMulti}>
              {m.length === 1 ? t('Reprendre la table', 'Resume the table') : t(`Reprendre les ${m.length} tables`, `Resume all ${m.length} tables`)}
            </button>
            <AbandonButton ctrl={ctrl} which="multi" paid={multiPaid} />
          </div>
        </section>
      )}
      {ctrl.canPlay && ctrl.inProgress && ctrl.saved && (
        <section class="resume-card" data-card="single">
          <div class="eyebrow">{t('En cours', 'In progress')}{singlePaid && SERIOUS()}</div>
          <h3>{ctrl.saved.name}</h3>
          <p class="muted">
            {ctrl.saved.stage ? t(`Départ : ${ctrl.saved.stage} · `, `Start: ${ctrl.saved.stage} · `) : ''}
            {progressLine(ctrl.saved)}
          </p>
          {ctrl.savedGoal() && (
            <p class="muted" data-saved-goal>
              {t(`Objectif ${ctrl.savedGoal()!.def.label.fr} : ${ctrl.savedGoal()!.progress.fr}`, `Goal ${ctrl.savedGoal()!.def.label.en}: ${ctrl.savedGoal()!.progress.en}`)}
            </p>
          )}
          <div class="row">
            <button class="primary" onClick={ctrl.resumeSingle}>{t('Reprendre le tournoi', 'Resume the tournament')}</button>
            <AbandonButton ctrl={ctrl} which="single" paid={singlePaid} />
          </div>
        </section>
      )}
    </>
  );
}

function QuickTiles({ ctrl }: { ctrl: LobbyCtrl }) {
  const blocked = ctrl.inProgress;
  if (!setupAvailable()) return null;
  const cat = catalog();
  const quick = HOME_PRESETS.map((id) => ({ entry: cat.entries.find((e) => e.id === id)!, desc: cat.quick.find((q) => q.id === id)!.description }));
  return (
    <section class="block">
      <h2>{t('Partie rapide', 'Quick game')}</h2>
      <div class="tiles">
        {quick.map(({ entry: p, desc }) => (
          <button
            key={p.id}
            class="tile"
            data-preset={p.id}
            disabled={blocked || !ctrl.canPlay}
            title={blocked ? t('Termine ou abandonne le tournoi en cours d’abord', 'Finish or abandon the current tournament first') : t(`Lancer ${p.label.fr}`, `Start ${p.label.en}`)}
            onClick={() => ctrl.startPreset(p.cfg)}
          >
            <span class="tile-title">{t(p.label.fr, p.label.en)}</span>
            <span class="tile-desc">{t(desc.fr, desc.en)}</span>
            <span class="tile-play">{t('Jouer →', 'Play →')}</span>
          </button>
        ))}
      </div>
    </section>
  );
}

function Recent({ ctrl }: { ctrl: LobbyCtrl }) {
  const list = ctrl.recent();
  const shortDate = (ms: number) => new Date(ms).toLocaleDateString(t('fr-FR', 'en-US'), { day: 'numeric', month: 'short' });
  if (list.length === 0) {
    return (
      <p class="muted">
        {t(
          'Tes tournois terminés apparaîtront ici avec ta place, tes gains et la qualité de tes décisions.',
          'Your finished tournaments will show up here with your finish, your winnings and the quality of your decisions.',
        )}
      </p>
    );
  }
  const all = ctrl.results;
  const mean = all.reduce((a, r) => a + (r.correctPct ?? 0), 0) / all.length;
  const net = all.reduce((a, r) => a + (r.prize ?? 0) - (r.buyin ?? 0), 0);
  return (
    <>
      <ul class="recent">
        {list.map((r, i) => (
          <li key={i}>
            <span class="name">{r.name}</span>
            <span class="muted">{shortDate(r.date)}</span>
            <span class="muted">{t(`${whole(r.field)} j.`, `${whole(r.field)} players`)}</span>
            <span>{t(`${r.correctPct} % correct`, `${r.correctPct}% correct`)}</span>
            <span>{ordinal(r.place)}</span>
            <span>{r.prize > 0 ? money(r.prize) : '—'}</span>
          </li>
        ))}
      </ul>
      <p class="muted">
        {t('Moyenne', 'Average')} {whole(mean)}{t(' % correct', '% correct')} · Net {(net < 0 ? '\u2212' : net > 0 ? '+' : '') + money(Math.abs(net))} ·{' '}
        <button class="link" onClick={() => ctrl.select('stats')}>{t('Tout voir', 'See all')}</button>
      </p>
      {list[0].evLost > 0 && (
        <p class="muted">
          {t('Dernier tournoi :', 'Last tournament:')} {oneDecimal(list[0].evLost)} {t('BB d’EV perdue.', 'BB of EV lost.')}
        </p>
      )}
    </>
  );
}

function Home({ ctrl }: { ctrl: LobbyCtrl }) {
  const now = new Date();
  const tip = TIPS[tipIndex(now.getTime())];
  return (
    <div class="home">
      <section class="hero-block">
        <div class="greeting">
          {isEvening(now.getHours()) ? t('Bonsoir', 'Good evening') : t('Bonjour', 'Hello')}, {ctrl.screenName()}
        </div>
        <h1>{t('Un vrai MTT contre des bots, corrigé décision par décision.', 'A real MTT against bots, reviewed decision by decision.')}</h1>
        <p class="lead">{t('Le coach juge tes décisions, jamais tes résultats.', 'The coach judges your decisions, never your results.')}</p>
        <div class="row">
          <button class="primary" onClick={() => ctrl.select('tournois')}>{t('Choisir un tournoi', 'Choose a tournament')}</button>
          {ctrl.results.length > 0 && <button onClick={() => ctrl.select('stats')}>{t('Mes stats', 'My stats')}</button>}
        </div>
      </section>
      <section class="tip">
        <span class="eyebrow">{t('Conseil du jour', 'Tip of the day')}</span>
        <span>{t(tip[0], tip[1])}</span>
      </section>
      <ResumeCards ctrl={ctrl} />
      <QuickTiles ctrl={ctrl} />
      <div class="columns">
        <section class="block">
          <h2>{t('À lire', 'Reading')}</h2>
          <ArticleList ctrl={ctrl.articles()} />
        </section>
        <section class="block">
          <h2>{t('Derniers tournois', 'Recent tournaments')}</h2>
          <Recent ctrl={ctrl} />
        </section>
      </div>
      <NewsPanel ctrl={ctrl.news()} />
      <ArticleReader ctrl={ctrl.articles()} />
    </div>
  );
}

function TrainingSection({ ctrl, id }: { ctrl: LobbyCtrl; id: string }) {
  const quiz = id === 'pfmaths' ? ctrl.quiz() : null;
  if (quiz) return <QuizPage ctrl={quiz} />;
  const timed = id === 'chrono' ? ctrl.timed() : null;
  if (timed) return <TimedPage ctrl={timed} />;
  const hu = id === 'ranges' ? ctrl.hu() : null;
  if (hu) return <HuPage ctrl={hu} />;
  const icm = id === 'icm' ? ctrl.icm() : null;
  if (icm) return <IcmPage ctrl={icm} />;
  return (
    <section class="block soon-block">
      <p class="muted">{t('Les exercices de cette section arrivent bientôt.', 'The drills of this section are on their way.')}</p>
    </section>
  );
}

function Training({ ctrl }: { ctrl: LobbyCtrl }) {
  const sec = TRAINING.find((s) => s.id === ctrl.trainingSec) ?? TRAINING[0];
  return (
    <div class="tab-page">
      <h1>{t('Entraînement', 'Training')}</h1>
      <div class="segmented" role="group">
        {TRAINING.map((s) => (
          <button key={s.id} class={s.id === sec.id ? 'pressed' : ''} aria-pressed={s.id === sec.id} onClick={() => ctrl.setTraining(s.id)}>
            {tx(s.label)}
          </button>
        ))}
      </div>
      {sec.desc && <p class="section-desc">{tx(sec.desc)}</p>}
      <TrainingSection ctrl={ctrl} id={sec.id} />
    </div>
  );
}

function Soon() {
  return (
    <div class="tab-page">
      <h1>{t('Bientôt', 'Coming soon')}</h1>
      <p class="lead">{t('Ce qui reste à construire dans Vaskel Poker.', 'What is still left to build in Vaskel Poker.')}</p>
      <ul class="soon-list">
        {SOON.map((s, i) => (
          <li key={i}>
            <span class="status">{t('prévu', 'planned')}</span>
            <div>
              <div class="soon-title">{tx(s.title)}</div>
              <div class="muted">{tx(s.line)}</div>
            </div>
          </li>
        ))}
      </ul>
    </div>
  );
}

function Stats({ ctrl }: { ctrl: LobbyCtrl }) {
  return <StatsPage ctrl={ctrl.statsPage()} bankroll={ctrl.bankrollCard()} />;
}

function Later({ ctrl }: { ctrl: LobbyCtrl }) {
  const tab = TABS.find((x) => x.id === ctrl.tab)!;
  const setup = tab.id === 'tournois' ? ctrl.setup() : null;
  if (setup) return <TournamentsPage ctrl={setup} resumeCards={<ResumeCards ctrl={ctrl} />} />;
  return (
    <div class="tab-page">
      <h1>{t(tab.fr, tab.en)}</h1>
      {tab.id === 'tournois' && <ResumeCards ctrl={ctrl} />}
      {tab.id === 'tournois' && <QuickTiles ctrl={ctrl} />}
      <section class="block soon-block">
        <span class="eyebrow">{t('Bientôt ici', 'Coming here')}</span>
        <p>{tab.holds ? tx(tab.holds) : ''}</p>
      </section>
    </div>
  );
}

function Toggle({ label, on, onChange }: { label: string; on: boolean; onChange: (v: boolean) => void }) {
  return (
    <label class="toggle">
      <input type="checkbox" checked={on} onChange={(e) => onChange((e.target as HTMLInputElement).checked)} />
      <span>{label}</span>
    </label>
  );
}

function SettingsDialog({ ctrl }: { ctrl: LobbyCtrl }) {
  const p = ctrl.prefs;
  useEffect(() => {
    const key = (e: KeyboardEvent) => e.key === 'Escape' && ctrl.closeSettings();
    addEventListener('keydown', key);
    return () => removeEventListener('keydown', key);
  }, []);
  const coach = p.coach ?? { enabled: true, level: 'intermediaire' as const };
  const levels = [
    ['debutant', 'Débutant (seuil 2 BB)', 'Beginner (2 BB threshold)'],
    ['intermediaire', 'Intermédiaire (seuil 1 BB)', 'Intermediate (1 BB threshold)'],
    ['exigeant', 'Exigeant (seuil 0,5 BB)', 'Demanding (0.5 BB threshold)'],
  ] as const;
  return (
    <div class="backdrop" onClick={(e) => e.target === e.currentTarget && ctrl.closeSettings()}>
      <div class="dialog settings-dialog" role="dialog" aria-label={t('Réglages', 'Settings')}>
        <header>
          <h2>{t('Réglages', 'Settings')}</h2>
          <button onClick={ctrl.closeSettings}>{t('Fermer', 'Close')}</button>
        </header>
        <p class="muted">{t('Tout est enregistré dans ce navigateur dès que tu changes une option.', 'Everything is saved in this browser as soon as you change an option.')}</p>
        <section>
          <h3>{t('Profil', 'Profile')}</h3>
          <label class="field">
            <span>{t('Pseudo à la table', 'Screen name at the table')}</span>
            <input
              value={ctrl.nameField}
              maxLength={NAME_MAX}
              onInput={(e) => ctrl.setNameField((e.target as HTMLInputElement).value)}
              onBlur={ctrl.commitName}
              onKeyDown={(e) => e.key === 'Enter' && ctrl.commitName()}
            />
          </label>
          <p class="muted">
            {t(
              'C’est aussi le nom de ton profil. Pour changer de profil ou en créer un, utilise le bouton du profil en haut à droite.',
              'It is also your profile name. To switch profiles or create one, use the profile button at the top right.',
            )}
          </p>
        </section>
        <section>
          <LangControl />
        </section>
        <section>
          <h3>{t('Apparence', 'Appearance')}</h3>
          <div class="label">
            {t('Tapis par défaut', 'Default felt')}{' '}
            <span class="muted">{t('(chaque table peut aussi changer le sien depuis la barre du haut)', '(you can still change it per table from the top bar)')}</span>
          </div>
          <div class="swatches">
            {FELTS.map((f) => (
              <button key={f.id} class={feltOf(p.felt).id === f.id ? 'swatch selected' : 'swatch'} style={{ background: f.colours[0] }}
                title={t(f.fr, f.en)} aria-label={t(f.fr, f.en)} onClick={() => ctrl.setPref({ felt: f.id })} />
            ))}
          </div>
          <div class="label">
            {t('Fond de la salle', 'Room background')} <span class="muted">{t('(lobby et tables)', '(lobby and tables)')}</span>
          </div>
          <div class="swatches">
            {ROOMS.map((r) => (
              <button key={r.id} class={roomOf(p.room).id === r.id ? 'swatch selected' : 'swatch'} style={{ background: roomGradient(r) }}
                title={t(`Fond ${r.fr}`, `Background ${r.en}`)} aria-label={t(`Fond ${r.fr}`, `Background ${r.en}`)} onClick={() => ctrl.setPref({ room: r.id })} />
            ))}
          </div>
        </section>
        <section>
          <h3>{t('Partie', 'Gameplay')}</h3>
          <div class="label">{t('Rythme par défaut', 'Default pace')}</div>
          <div class="segmented">
            {PACES.map((x) => (
              <button key={x.id} class={paceOf(p.pace).id === x.id ? 'pressed' : ''} onClick={() => ctrl.setPref({ pace: x.id })}>{tx(x.label)}</button>
            ))}
          </div>
          <p class="muted">{tx(paceOf(p.pace).hint)}</p>
          <Toggle label={t('Afficher les montants en jetons (sinon en BB)', 'Show amounts in chips (otherwise in BB)')} on={p.units === 'chips'} onChange={(v) => ctrl.setPref({ units: v ? 'chips' : 'bb' })} />
          <Toggle label={t('Chat des joueurs', 'Player chat')} on={p.chat ?? true} onChange={(v) => ctrl.setPref({ chat: v })} />
          <Toggle label={t('Avance rapide quand je suis couché', 'Fast-forward when I have folded')} on={p.fastForward ?? true} onChange={(v) => ctrl.setPref({ fastForward: v })} />
        </section>
        <section>
          <h3>Coach</h3>
          <Toggle label={t('Écran gris sur les vraies erreurs', 'Gray screen on real mistakes')} on={coach.enabled} onChange={(v) => ctrl.setPref({ coach: { ...coach, enabled: v } })} />
          <div class="label">{t('Niveau', 'Level')}</div>
          <div class="segmented">
            {levels.map(([id, fr, en]) => (
              <button key={id} class={coach.level === id ? 'pressed' : ''} onClick={() => ctrl.setPref({ coach: { ...coach, level: id } })}>{t(fr, en)}</button>
            ))}
          </div>
          <p class="muted">
            {t(
              'Ces choix s’appliquent aux prochains tournois. Pendant une partie, le bouton Réglages de la table les ajuste.',
              'These choices apply to your next tournaments. During a game, use the Settings button at the table to adjust them.',
            )}
          </p>
        </section>
        <section>
          <h3>{t('Raccourcis à la table', 'Table shortcuts')}</h3>
          <p class="shortcuts">{tx(SHORTCUTS)}</p>
        </section>
      </div>
    </div>
  );
}

export function LobbyView({ ctrl, menu }: { ctrl: LobbyCtrl; menu: ProfileMenuCtrl }) {
  const body = ctrl.tab === 'home' ? <Home ctrl={ctrl} /> : ctrl.tab === 'ranges' ? <RangesTab openSix={ctrl.openSix} /> : ctrl.tab === 'entrainement' ? <Training ctrl={ctrl} /> : ctrl.tab === 'soon' ? <Soon /> : ctrl.tab === 'stats' ? <Stats ctrl={ctrl} /> : ctrl.tab === 'icm' ? <FinalTablePage ctrl={ctrl.finalTable()} /> : ctrl.tab === 'parcours' && ctrl.learn() ? <LearnPage ctrl={ctrl.learn()!} /> : ctrl.tab === 'postflop' && ctrl.postflop() ? <PostflopTab ctrl={ctrl.postflop()!} /> : ctrl.tab === 'fuites' && ctrl.leaks() ? <LeaksPage ctrl={ctrl.leaks()!} nav={{ openTournaments: () => ctrl.select('tournois'), openIcm: () => ctrl.select('icm') }} /> : <Later ctrl={ctrl} />;
  return (
    <div class="lobby" data-screen="lobby" style={{ background: roomGradient(roomOf(ctrl.prefs.room)) }}>
      <NavBar ctrl={ctrl} menu={menu} />
      <main class="lobby-main">{body}</main>
      {ctrl.settingsOpen && <SettingsDialog ctrl={ctrl} />}
    </div>
  );
}
