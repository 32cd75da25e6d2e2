// The Sheets dialog: reference material that reads the same strategy data as
// the coach but never judges. `SheetsPanel` is the content alone, for a
// screen that embeds it; `SheetsDialog` lays it over the screen.
import { Component } from 'preact';
import { useMemo, useState } from 'preact/hooks';
import type { Core } from '../../core/core';
import { money, oneDecimal, pct, pct1, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { RangeGrid } from '../../shared/range_grid/range_grid';
import { weightFreqs } from '../../shared/range_grid/grid_model';
import type { EngineTournament } from '../api';
import { SheetsApi, type RangeSheet, type Situation } from './api';
import { SheetsCtrl } from './ctrl';
import {
  actionList, anteText, chartPosition, classFreqs, closestLine, gridActions, handFreqs, inShoveLine, MATCHUPS,
  playersOption, playsShare, potOddsRows, pctFixed1, PUSH_FOLD_BELOW, pushRowNames, shoveRows, situationLine,
} from './model';
import './sheets.css';

const SHOVE_ACTIONS = [{ kind: 'allin' as const }];

// Cells of the grids: larger when the window has the height for them.
const cellSize = () => (innerHeight >= 800 ? 25 : 20);

const apis = new WeakMap<Core, SheetsApi>();
function apiOf(core: Core): SheetsApi {
  let a = apis.get(core);
  if (!a) apis.set(core, (a = new SheetsApi(core)));
  return a;
}

export interface SheetsProps {
  core: Core;
  game?: EngineTournament | null; // absent when opened outside a game
  close: () => void;
}

// The screen under the dialog redraws several times a second (the table's
// clock); the sheets change only with their own choices, so they are drawn
// again only for another core or game.
export class SheetsDialog extends Component<SheetsProps> {
  shouldComponentUpdate(next: SheetsProps): boolean {
    return next.core !== this.props.core || next.game !== this.props.game;
  }

  private close = () => this.props.close();

  render() {
    return (
      <div class="backdrop" onClick={(e) => e.target === e.currentTarget && this.close()}>
        <div class="dialog sheets-dialog" role="dialog" aria-label={t('Fiches', 'Sheets')}>
          <SheetsPanel core={this.props.core} game={this.props.game} close={this.close} />
        </div>
      </div>
    );
  }
}

export function SheetsPanel(p: SheetsProps) {
  const [, setTick] = useState(0);
  const ctrl = useMemo(() => new SheetsCtrl(apiOf(p.core), p.game ?? null, () => setTick((n) => n + 1)), [p.core, p.game]);
  return (
    <div class="sheets" data-sheets-tab={ctrl.tab}>
      <header>
        <h2>{t('Fiches', 'Sheets')}</h2>
        <nav class="sheets-tabs" role="tablist">
          {ctrl.tabs.map((tab) => (
            <button key={tab.id} role="tab" data-sheet-tab={tab.id} aria-selected={ctrl.tab === tab.id}
              class={ctrl.tab === tab.id ? 'pressed' : ''} onClick={() => ctrl.show(tab.id)}>
              {tab.label}
            </button>
          ))}
        </nav>
        <button class="sheets-close" onClick={p.close}>{t('Fermer', 'Close')}</button>
      </header>
      <div class="sheets-body">
        <TabBody ctrl={ctrl} />
      </div>
    </div>
  );
}

function TabBody({ ctrl }: { ctrl: SheetsCtrl }) {
  switch (ctrl.tab) {
    case 'situation': return ctrl.situation ? <SituationTab ctrl={ctrl} s={ctrl.situation} /> : null;
    case 'potodds': return <PotOddsTab />;
    case 'pushfold': return <PushFoldTab ctrl={ctrl} />;
    case 'opens': return <OpensTab ctrl={ctrl} />;
    case 'equities': return <EquitiesTab ctrl={ctrl} />;
    case 'icm': return <IcmTab ctrl={ctrl} />;
  }
}

function Note({ children }: { children: string }) {
  return <p class="muted sheet-note">{children}</p>;
}

// ---- Ma situation
function SituationTab({ ctrl, s }: { ctrl: SheetsCtrl; s: Situation }) {
  return s.effective < PUSH_FOLD_BELOW ? <PushFoldSituation ctrl={ctrl} s={s} /> : <SolverSituation ctrl={ctrl} s={s} />;
}

function PushFoldSituation({ ctrl, s }: { ctrl: SheetsCtrl; s: Situation }) {
  const chart = ctrl.api.pushChart(s.effective, chartPosition(s), s.players, s.antes);
  const freqs = useMemo(() => weightFreqs(chart.weights), [chart]);
  const weight = chart.weights[s.heroClass] ?? 0;
  return (
    <div class="sheet-split" data-situation="pushfold">
      <RangeGrid actions={SHOVE_ACTIONS} freqs={freqs} hero={s.heroClass} cellSize={cellSize()}
        ariaLabel={t('Range de tapis', 'Shoving range')} />
      <div class="sheet-text">
        <h3>{t('Tapis Nash si personne n’a ouvert', 'Nash shove if nobody has opened')}</h3>
        <p>{situationLine(s)}</p>
        {s.positionIndex === -2 ? (
          <p>{t('En BB, personne ne parle après toi : la grille montre la range de tapis de la SB à cette profondeur, pour référence.',
            'In the BB, nobody acts after you: the grid shows the SB’s shoving range at this depth, for reference.')}</p>
        ) : (
          <p>{t(`Range de tapis : ${pct1(chart.width)} des mains.`, `Shoving range: ${pct1(chart.width)} of hands.`)}</p>
        )}
        <p class="hero-line">{inShoveLine(s.className, weight)}</p>
        <Note>{t('Push/fold Nash chip-EV, valable quand tout le monde s’est couché avant toi. Face à un tapis ou en table finale (ICM), le coach et le bouton Maths font le calcul exact du spot.',
          'Nash push/fold chip-EV, valid when everyone has folded to you. Facing a shove or at the final table (ICM), the coach and the Maths button compute the exact spot.')}</Note>
      </div>
    </div>
  );
}

function SheetGrid({ sheet, hero }: { sheet: RangeSheet; hero?: number }) {
  const actions = useMemo(() => gridActions(sheet), [sheet]);
  const freqs = useMemo(() => classFreqs(sheet), [sheet]);
  return <RangeGrid actions={actions} freqs={freqs} hero={hero ?? null} cellSize={cellSize()} ariaLabel={sheet.position} />;
}

function SolverSituation({ ctrl, s }: { ctrl: SheetsCtrl; s: Situation }) {
  const sol = ctrl.api.opens(s.players, s.effective, s.antes);
  const note = (
    <Note>{t('Pour la décision exacte de ce coup (face à une relance, ICM), le coach et le bouton Maths lisent le nœud précis du solveur.',
      'For the exact decision in this hand (facing a raise, ICM), the coach and the Maths button read the exact solver node.')}</Note>
  );
  if (!sol.available) {
    return (
      <div class="sheet-text" data-situation="missing">
        <p>{situationLine(s)}</p>
        <p class="error">{t('Solutions du solveur absentes : pas de fiche plutôt qu’une fiche inventée.', 'Solver solutions missing: no sheet rather than a made-up one.')}</p>
        {note}
      </div>
    );
  }
  const closest = <p>{closestLine(sol.depth, sol.ante)}</p>;
  if (s.positionIndex === -2) {
    return (
      <div class="sheet-text" data-situation="solver">
        <h3>{t('Défense de la BB selon l’ouvreur', 'BB defense by opener')}</h3>
        <p>{situationLine(s)}</p>
        <ul class="sheet-lines">
          {sol.defense.map((d) => (
            <li key={d.key}>{t(`Contre ${d.opener} : ${actionList(d, d.total)}`, `Against ${d.opener}: ${actionList(d, d.total)}`)}</li>
          ))}
        </ul>
        {closest}
        {note}
      </div>
    );
  }
  const sheet = sol.opens.find((o) => o.seat === s.seat);
  return (
    <div class="sheet-split" data-situation="solver">
      {sheet && <SheetGrid sheet={sheet} hero={s.heroClass} />}
      <div class="sheet-text">
        <h3>{t(`${s.position} si personne n’a ouvert`, `${s.position} if nobody has opened`)}</h3>
        <p>{situationLine(s)}</p>
        {sheet && (
          <>
            <p class="hero-line">{t(`Ta main ${s.className}, premier à parler : ${actionList(sheet, handFreqs(sheet, s.heroClass))}.`,
              `Your hand ${s.className}, first to act: ${actionList(sheet, handFreqs(sheet, s.heroClass))}.`)}</p>
            <p>{t(`Premier à parler, le ${s.position} joue : ${actionList(sheet, sheet.total)}.`,
              `First to act, the ${s.position} plays: ${actionList(sheet, sheet.total)}.`)}</p>
          </>
        )}
        {closest}
        {note}
      </div>
    </div>
  );
}

// ---- Cotes du pot
function PotOddsTab() {
  return (
    <div class="sheet-cols">
      <section>
        <h3>{t('Équité requise pour payer une mise', 'Equity needed to call a bet')}</h3>
        <p>{t('Mise de x fois le pot : équité requise = x ÷ (1 + 2x). Exemple : mise de ½ pot = 0,5 ÷ 2 = 25 %.',
          'Bet of x times the pot: required equity = x ÷ (1 + 2x). Example: a ½-pot bet = 0.5 ÷ 2 = 25%.')}</p>
        <table class="sheet-table" data-table="potodds">
          <thead><tr><th>{t('Mise', 'Bet')}</th><th>{t('Cote du pot', 'Pot odds')}</th><th>{t('Équité requise', 'Required equity')}</th></tr></thead>
          <tbody>
            {potOddsRows().map((r) => (
              <tr key={r.bet}><td>{r.bet}</td><td>{r.odds}</td><td>{r.needed}</td></tr>
            ))}
          </tbody>
        </table>
      </section>
      <section>
        <h3>{t('Payer un tapis préflop (tête-à-tête, depuis la BB)', 'Calling a preflop shove (heads-up, from the BB)')}</h3>
        <table class="sheet-table" data-table="shove">
          <thead><tr><th>{t('Tapis effectif', 'Effective stack')}</th><th>{t('À payer', 'To call')}</th><th>{t('Pot final', 'Final pot')}</th><th>{t('Équité requise', 'Required equity')}</th></tr></thead>
          <tbody>
            {shoveRows().map((r) => (
              <tr key={r.stack}><td>{r.stack}</td><td>{r.toCall}</td><td>{r.pot}</td><td>{r.needed}</td></tr>
            ))}
          </tbody>
        </table>
        <Note>{t('Ces seuils ignorent les mises futures et l’ICM. Les notions de SPR, de MDF et de sizing postflop ont leur propre rubrique.',
          'These thresholds ignore future bets and ICM. SPR, MDF and postflop sizing have their own section.')}</Note>
      </section>
    </div>
  );
}

// ---- Push/fold
function PushFoldTab({ ctrl }: { ctrl: SheetsCtrl }) {
  const table = ctrl.api.pushWidths(ctrl.pushAnte);
  const names = pushRowNames();
  return (
    <section>
      <div class="sheet-heading">
        <h3>{t('Largeur du tapis Nash, premier à parler', 'Width of the Nash shove, first to act')}</h3>
        <div class="button-group" role="group">
          <button class={ctrl.pushAnte === 0 ? 'pressed' : ''} aria-pressed={ctrl.pushAnte === 0} onClick={() => ctrl.setPushAnte(0)}>{t('Sans ante', 'No ante')}</button>
          <button class={ctrl.pushAnte === 1 ? 'pressed' : ''} aria-pressed={ctrl.pushAnte === 1} onClick={() => ctrl.setPushAnte(1)}>Ante 1 BB</button>
        </div>
      </div>
      <table class="sheet-table numeric" data-table="pushwidths">
        <thead><tr><th>Position</th>{table.stacks.map((s) => <th key={s}>{whole(s)} BB</th>)}</tr></thead>
        <tbody>
          {table.rows.map((row, i) => (
            <tr key={i}><th>{names[i]}</th>{row.map((w, k) => <td key={k}>{pct(w)}</td>)}</tr>
          ))}
        </tbody>
      </table>
      <Note>{t('Équilibre de Nash chip-EV précalculé (joueurs derrière en meilleure réponse, sans overcall). En table finale, l’ICM resserre ces ranges.',
        'Precomputed chip-EV Nash equilibrium (players behind best-responding, no overcalls). At the final table, ICM tightens these ranges.')}</Note>
    </section>
  );
}

// ---- Opens
function OpensTab({ ctrl }: { ctrl: SheetsCtrl }) {
  const sol = ctrl.api.opens(ctrl.opensPlayers, ctrl.opensDepth, ctrl.opensAnte);
  const depths = sol.depths;
  const note = (
    <Note>{t('Solveur préflop (Nash CFR+). Hypothèses : une taille par relance plus le tapis ; seule la BB peut payer un open (les autres 3-bet ou se couchent).',
      'Preflop solver (Nash CFR+). Assumptions: one size per raise plus the shove; only the BB can call an open (the others 3-bet or fold).')}</Note>
  );
  const selectors = (
    <div class="sheet-selectors">
      <label>{t('Joueurs', 'Players')}
        <select value={ctrl.opensPlayers} onChange={(e) => ctrl.setOpens({ players: Number((e.target as HTMLSelectElement).value) })}>
          {[2, 3, 4, 5, 6, 7, 8, 9].map((n) => <option key={n} value={n}>{playersOption(n)}</option>)}
        </select>
      </label>
      <label>{t('Profondeur', 'Stack depth')}
        <select value={ctrl.opensDepth} onChange={(e) => ctrl.setOpens({ depth: Number((e.target as HTMLSelectElement).value) })}>
          {depths.map((d) => <option key={d} value={d}>{oneDecimal(d)} BB</option>)}
        </select>
      </label>
      <label>Ante
        <select value={ctrl.opensAnte} onChange={(e) => ctrl.setOpens({ ante: Number((e.target as HTMLSelectElement).value) })}>
          <option value={0}>{t('Sans ante', 'No ante')}</option>
          <option value={1}>1 BB</option>
        </select>
      </label>
    </div>
  );
  if (!sol.available) {
    return (
      <section>
        {selectors}
        <p class="error" data-missing="opens">{t('Solutions du solveur absentes : pas de fiche.', 'Solver solutions missing: no sheet.')}</p>
        {note}
      </section>
    );
  }
  const picked = sol.opens[Math.min(ctrl.opensRow, sol.opens.length - 1)];
  return (
    <div class="sheet-split">
      <div class="sheet-text">
        {selectors}
        <table class="sheet-table rows" data-table="opens">
          <thead><tr><th>Position</th><th>{t('Joue', 'Plays')}</th><th>{t('Détail (premier à parler)', 'Breakdown (first to act)')}</th></tr></thead>
          <tbody>
            {sol.opens.map((o, i) => (
              <tr key={o.key} class={o === picked ? 'picked' : ''} data-row={o.position} onClick={() => ctrl.pickRow(i)}>
                <th>{o.position}</th><td>{pct(playsShare(o))}</td><td>{actionList(o, o.total, 0)}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <p class="muted">{t(`${playersOption(sol.players)}, ${oneDecimal(sol.depth)} BB, ${anteText(sol.ante)}.`, `${playersOption(sol.players)}, ${oneDecimal(sol.depth)} BB, ${anteText(sol.ante)}.`)}</p>
        {note}
      </div>
      {picked && (
        <div class="sheet-grid-col">
          <h3>{t(`${picked.position} premier à parler`, `${picked.position} first to act`)}</h3>
          <SheetGrid sheet={picked} />
        </div>
      )}
    </div>
  );
}

// ---- Équités
function EquitiesTab({ ctrl }: { ctrl: SheetsCtrl }) {
  const rows = MATCHUPS.map((m) => ({ ...m, equity: ctrl.api.equity(m.hand, m.against) }));
  return (
    <section>
      <h3>{t('Affrontements classiques avant le flop', 'Classic preflop match-ups')}</h3>
      <table class="sheet-table" data-table="equities">
        <thead><tr><th>{t('Main', 'Hand')}</th><th>{t('Contre', 'Against')}</th><th>{t('Équité', 'Equity')}</th><th /></tr></thead>
        <tbody>
          {rows.map((r) => (
            <tr key={r.hand + r.against}>
              <th>{r.hand}</th><td>{r.against}</td>
              <td>{r.equity === null ? t('absente', 'missing') : pctFixed1(r.equity)}</td>
              <td class="muted">{t(r.fr, r.en)}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <Note>{t('Matrice d’équités exacte de l’app (tous les tableaux énumérés), moyenne sur les combinaisons de couleurs compatibles.',
        'The app’s exact equity matrix (every board enumerated), averaged over compatible suit combinations.')}</Note>
    </section>
  );
}

// ---- ICM
function IcmTab({ ctrl }: { ctrl: SheetsCtrl }) {
  const rows = ctrl.finalTable;
  return (
    <div class="sheet-cols">
      <section>
        <h3>{t('Malmuth-Harville en trois lignes', 'Malmuth-Harville in three lines')}</h3>
        <ul class="sheet-lines">
          <li>{t('P(1er) = ton tapis ÷ total des jetons.', 'P(1st) = your stack ÷ total chips.')}</li>
          <li>{t('P(2e) = Σ sur chaque autre joueur j : P(j 1er) × ton tapis ÷ (total − tapis de j).', 'P(2nd) = Σ over each other player j: P(j 1st) × your stack ÷ (total − j’s stack).')}</li>
          <li>{t('$EV = Σ P(place) × prix de la place. Payer un tapis : équité requise = ($fold − $perdu) ÷ ($gagné − $perdu).',
            '$EV = Σ P(place) × prize for that place. Calling a shove: required equity = ($fold − $lose) ÷ ($win − $lose).')}</li>
        </ul>
      </section>
      <section>
        {rows ? (
          <>
            <h3>{t('Ta table finale maintenant', 'Your final table right now')}</h3>
            <table class="sheet-table numeric" data-table="finaltable">
              <thead><tr><th>{t('Joueur', 'Player')}</th><th>{t('Tapis', 'Stack')}</th><th>{t('Valeur ICM', 'ICM value')}</th><th>{t('Au prorata des jetons', 'Pro rata to chips')}</th></tr></thead>
              <tbody>
                {rows.map((r) => (
                  <tr key={r.seat} class={r.hero ? 'hero' : ''}>
                    <th>{r.name}{r.hero ? t(' (toi)', ' (you)') : ''}</th><td>{whole(r.stack)}</td><td>{money(r.icm)}</td><td>{money(r.proRata)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </>
        ) : (
          <p>{t('En table finale, cette fiche affiche la valeur ICM de chaque tapis de ta table. Le chapitre 5 du parcours détaille le calcul.',
            'At the final table, this sheet shows the ICM value of every stack at your table. Chapter 5 of the learning path details the calculation.')}</p>
        )}
      </section>
    </div>
  );
}
