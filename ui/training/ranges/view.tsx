// The lobby's Ranges tab: the settings card, then the explorer, the
// comparison or the memory sheets. Every grid is the shared range grid.
import { useEffect, useMemo, useState } from 'preact/hooks';
import { oneDecimal, pct, pct1, signedIfNonZero, twoDecimals } from '../../app/format';
import { t } from '../../app/i18n';
import type { SixStart } from '../../app/root_ctrl';
import { actionLabel, actionStyle, type GridAction } from '../../shared/range_grid/actions';
import { CLASS_NAMES } from '../../shared/range_grid/grid_model';
import { RangeGrid, RangeLegend } from '../../shared/range_grid/range_grid';
import type { Comparison, NodeFigures, Score, SheetSpot } from './api';
import { noSolutionsText, RangesCtrl, rangesApi } from './ctrl';
import { dueText, keySteps, KIND_LABEL, KINDS, positionName, positions, type Kind, type Spot } from './model';
import './ranges.css';

const combosOf = (c: number) => (c % 14 === 0 ? 6 : c % 13 > Math.floor(c / 13) ? 4 : 12);
const cellSize = () => (innerHeight >= 800 && innerWidth >= 1300 ? 22 : 17);

const KIND_HINT: Record<Kind, [string, string]> = {
  open: ['Personne n’a relancé avant toi : ouvre, fais tapis ou passe (et limpe depuis la SB).', 'Nobody has raised before you: open, shove or fold (and limp from the SB).'],
  vsOpen: ['Un joueur a ouvert avant toi : passe, paie, 3-bet ou tapis.', 'A player has opened before you: fold, call, 3-bet or shove.'],
  callers: ['Un open et au moins un call avant toi : surpaie, squeeze ou passe.', 'An open and at least one call before you: overcall, squeeze or fold.'],
  vs3bet: ['Deux relances avant toi : 3-bet ou squeeze (que tu aies ouvert ou non).', 'Two raises before you: 3-bet or squeeze (whether you opened or not).'],
  vs4bet: ['Trois relances ou plus avant toi.', 'Three or more raises before you.'],
  vsJam: ['La dernière relance est un tapis : passe ou paie (pas de relance possible).', 'The last raise is an all-in: fold or call (re-shoving is not possible).'],
  limp: ['La BB face au limp de la SB, ou la SB face à l’iso-relance de la BB.', 'BB facing the SB limp, or SB facing the BB iso-raise.'],
};

const SIZE_NAMES: Record<number, [string, string]> = {
  6: ['6-max', '6-max'], 5: ['5 joueurs', '5-handed'], 4: ['4 joueurs', '4-handed'], 3: ['3 joueurs', '3-handed'], 2: ['Tête-à-tête', 'Heads-up'],
};
const formatName = (n: number) => (SIZE_NAMES[n] ? t(...SIZE_NAMES[n]) : t(`${n} joueurs`, `${n}-handed`));
const cfgName = (n: number, S: number, A: number) => `${formatName(n)} · ${oneDecimal(S)} BB${A ? '' : t(' sans ante', ' no ante')}`;

export function gridActionsOf(node: NodeFigures): GridAction[] {
  return node.actions.map((a) => ({
    kind: a.action, size: a.action === 'fold' || a.action === 'check' ? undefined : a.size,
    raiseLevel: a.action === 'raise' ? node.spot.raises + 1 : undefined,
  }));
}

export function nodeFreqs(node: NodeFigures): number[][] {
  return Array.from({ length: 169 }, (_, c) => node.actions.map((a) => a.freq?.[c] ?? 0));
}

const nodeEvs = (node: NodeFigures) => Array.from({ length: 169 }, (_, c) => node.actions.map((a) => a.ev?.[c] ?? NaN));

// Each action's share of the combos reaching the node (weighted by `reach`).
export function actionShares(node: NodeFigures, reach: ArrayLike<number>): number[] {
  let total = 0;
  const out = node.actions.map(() => 0);
  for (let c = 0; c < 169; c++) {
    const w = (reach[c] ?? 1) * combosOf(c);
    total += w;
    node.actions.forEach((a, k) => (out[k] += w * (a.freq?.[c] ?? 0)));
  }
  return out.map((x) => (total > 0 ? x / total : 0));
}

const widthOf = (w: ArrayLike<number>) => {
  let s = 0;
  for (let c = 0; c < 169; c++) s += (w[c] ?? 0) * combosOf(c);
  return s / 1326;
};

function ActionDot({ colour }: { colour: string }) {
  return <span class="rx-dot" style={{ background: colour }} />;
}

export function RangesTab({ openSix }: { openSix?: (s: SixStart) => void }) {
  const [, setTick] = useState(0);
  const [ctrl] = useState(() => new RangesCtrl(rangesApi(), () => setTick((n) => n + 1), openSix));
  useEffect(() => {
    const off = ctrl.subscribe();
    const up = () => ctrl.release();
    addEventListener('mouseup', up);
    return () => {
      off();
      removeEventListener('mouseup', up);
    };
  }, []);
  const r = ctrl.resolved;
  if (!ctrl.api || !ctrl.hasSolutions || !r) {
    return (
      <div class="tab-page ranges-tab">
        <h1>Ranges</h1>
        <p class="muted">{noSolutionsText()}</p>
      </div>
    );
  }
  const summary = ctrl.summary(r.name);
  return (
    <div class="tab-page ranges-tab" data-view={ctrl.s.view}>
      <Settings ctrl={ctrl} />
      {summary.state === 'loading' && <p class="muted rx-loading">{t(`Chargement de la solution ${formatName(r.n)} ${oneDecimal(r.S)} BB…`, `Loading the solution ${formatName(r.n)} ${oneDecimal(r.S)} BB…`)}</p>}
      {summary.state === 'failed' && (
        <p class="rx-error" role="alert">
          {t(`La solution ${cfgName(r.n, r.S, r.A)} n’a pas pu être lue : choisis une autre configuration.`,
            `The solution ${cfgName(r.n, r.S, r.A)} could not be read: pick another configuration.`)}
        </p>
      )}
      {summary.state === 'ok' && ctrl.s.view === 'explore' && <Explore ctrl={ctrl} name={r.name} spots={summary.value.spots} />}
      {summary.state === 'ok' && ctrl.s.view === 'compare' && <Compare ctrl={ctrl} name={r.name} spots={summary.value.spots} />}
      {summary.state === 'ok' && ctrl.s.view === 'memory' && <Memory ctrl={ctrl} name={r.name} />}
    </div>
  );
}

function unevenLabel(stacks: number[], n: number): string {
  const groups = new Map<number, string[]>();
  stacks.forEach((x, seat) => groups.set(x, [...(groups.get(x) ?? []), positionName(n, seat)]));
  const list = [...groups.entries()].sort((a, b) => a[1].length - b[1].length);
  return list
    .map(([x, ps], k) => (list.length > 1 && k === list.length - 1 ? `${t('autres', 'others')} ${oneDecimal(x)} BB` : `${ps.join(', ')} ${oneDecimal(x)} BB`))
    .join(' · ');
}

function Settings({ ctrl }: { ctrl: RangesCtrl }) {
  const r = ctrl.resolved!;
  const di = Math.max(0, r.depths.indexOf(r.S));
  return (
    <section class="card rx-settings">
      <div class="rx-row">
        <span class="rx-label">Table</span>
        {r.sizes.map((n) => (
          <button key={n} class={n === r.n ? 'rx-opt pressed' : 'rx-opt'} onClick={() => ctrl.setSize(n)}>{formatName(n)}</button>
        ))}
        <button class="rx-sim" onClick={() => ctrl.train(null)}>Simulation {formatName(r.n)}</button>
      </div>
      <div class="rx-row">
        <label class="rx-depth">
          <span>{t(`Tapis effectif : ${oneDecimal(r.S)} BB`, `Effective stack: ${oneDecimal(r.S)} BB`)}</span>
          <input type="range" min={0} max={r.depths.length - 1} step={1} value={di} list="rx-depths"
            onInput={(e) => ctrl.setDepth(r.depths[Number((e.target as HTMLInputElement).value)])} />
        </label>
        <span class="rx-ticks">
          {r.depths.map((d, k) => (k % 3 === 0 || k === r.depths.length - 1 ? <span key={d}>{oneDecimal(d)}</span> : null))}
        </span>
      </div>
      <div class="rx-row">
        <span class="rx-label">Ante</span>
        <button class={r.A === 1 ? 'rx-opt pressed' : 'rx-opt'} disabled={!r.antes.includes(1)} onClick={() => ctrl.setAnte(1)}>BB ante (1 BB)</button>
        <button class={r.A === 0 ? 'rx-opt pressed' : 'rx-opt'} disabled={!r.antes.includes(0)} onClick={() => ctrl.setAnte(0)}>{t('Sans ante', 'No ante')}</button>
        <span class="rx-label">{t('Tailles de relance', 'Raise sizes')}</span>
        <button class={!ctrl.s.multi || !r.multiAvailable ? 'rx-opt pressed' : 'rx-opt'} onClick={() => ctrl.setMulti(false)}>{t('Une taille', 'One size')}</button>
        <button class={ctrl.s.multi && r.multiAvailable ? 'rx-opt pressed' : 'rx-opt'} disabled={!r.multiAvailable}
          title={r.multiAvailable
            ? t('Deux tailles pour les opens, iso-relances, 3-bets et 4-bets, plus le tapis : le solveur choisit la taille', 'Two sizes for opens, iso-raises, 3-bets and 4-bets, plus the shove: the solver picks the size')
            : t('Pas encore calculé pour ce format et cette profondeur', 'Not computed yet for this format and stack depth')}
          onClick={() => ctrl.setMulti(true)}>{t('Deux tailles', 'Two sizes')}</button>
      </div>
      {r.uneven.length > 0 && (
        <div class="rx-row">
          <span class="rx-label">{t('Tapis :', 'Stacks:')}</span>
          <button class={!ctrl.s.u ? 'rx-opt pressed' : 'rx-opt'} onClick={() => ctrl.setUneven('')}>{t(`Égaux (${oneDecimal(r.S)} BB)`, `Equal (${oneDecimal(r.S)} BB)`)}</button>
          {r.uneven.map((u) => (
            <button key={u.id} class={ctrl.s.u === u.id ? 'rx-opt pressed' : 'rx-opt'} onClick={() => ctrl.setUneven(u.id)}>{unevenLabel(u.cfg.stacks!, r.n)}</button>
          ))}
        </div>
      )}
      <div class="rx-row rx-views" role="tablist">
        {(
          [['explore', 'Explorateur', 'Explorer'], ['compare', 'Comparer', 'Compare'], ['memory', 'Fiches et range de mémoire', 'Sheets and range from memory']] as const
        ).map(([v, fr, en]) => (
          <button key={v} role="tab" aria-selected={ctrl.s.view === v} class={ctrl.s.view === v ? 'rx-opt pressed' : 'rx-opt'} data-view={v} onClick={() => ctrl.setView(v)}>
            {t(fr, en)}
          </button>
        ))}
      </div>
    </section>
  );
}

// ---- explorer -------------------------------------------------------------------

function followText(ctrl: RangesCtrl, name: string, node: NodeFigures, k: number): { text: string; open: boolean } {
  const a = node.actions[k];
  const child = ctrl.childNode(name, a.childKey);
  const n = node.cfg.n;
  if (child) {
    return child.stored
      ? { text: t(`${child.spot.heroPos} à parler`, `${child.spot.heroPos} to act`), open: true }
      : { text: t('hors équilibre', 'off equilibrium'), open: false };
  }
  const sp = node.spot;
  if (a.action === 'fold') {
    const winner = sp.lastRaiser >= 0 ? sp.lastRaiser : sp.limper >= 0 ? sp.limper : n - 1;
    return { text: t(`${positionName(n, winner)} remporte les blindes`, `${positionName(n, winner)} wins the blinds`), open: false };
  }
  if (sp.facingJam && a.action === 'call') return { text: t('tapis payé : abattage', 'all-in called: showdown'), open: false };
  const players = 1 + sp.callers.length + (sp.lastRaiser >= 0 ? 1 : 0) + (sp.limper >= 0 && sp.raises === 0 ? 1 : 0);
  return { text: t(`flop à ${players}`, `${players}-way flop`), open: false };
}

function PathBar({ ctrl, name, node }: { ctrl: RangesCtrl; name: string; node: NodeFigures }) {
  const n = node.cfg.n;
  const steps = keySteps(node.spot.key).filter((s) => s.letter !== 'f');
  const verb: Record<string, string> = { r: t('relance', 'raise'), j: t('tapis', 'all-in'), c: 'call', l: 'limp', k: 'check' };
  const reach = node.ranges[node.p];
  const shares = actionShares(node, reach);
  const style = actionStyle(gridActionsOf(node));
  return (
    <div class="rx-path">
      <div class="rx-row">
        <button class="rx-opt" onClick={() => ctrl.goTo('')}>{t('Début', 'Start')}</button>
        {steps.map((s, i) => (
          <button key={i} class="rx-opt" onClick={() => ctrl.goTo(s.prefix)}>
            {positionName(n, s.seat)} {verb[s.letter] ?? s.letter}{s.size !== null && s.letter !== 'c' && s.letter !== 'l' ? ` ${oneDecimal(s.size)}` : ''}
          </button>
        ))}
        <span class="rx-now">→ {t(`${node.spot.heroPos} à parler`, `${node.spot.heroPos} to act`)}</span>
      </div>
      <div class="rx-row rx-actions">
        {node.actions.map((a, k) => {
          const f = followText(ctrl, name, node, k);
          return (
            <button key={k} class="rx-action" disabled={!f.open} onClick={() => ctrl.goTo(a.childKey)}>
              <ActionDot colour={style.colour[k]} />
              {actionLabel(gridActionsOf(node)[k])} <b>{pct1(shares[k])}</b> <span class="muted">{f.text}</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}

function SpotList({ ctrl, spots, shown }: { ctrl: RangesCtrl; spots: Spot[]; shown: string }) {
  const n = ctrl.resolved!.n;
  const list = ctrl.spotList(spots);
  const top = list.slice(0, 80);
  return (
    <aside class="rx-spots">
      <select aria-label={t('Position', 'Position')} value={ctrl.s.pos} onChange={(e) => ctrl.setPos((e.target as HTMLSelectElement).value)}>
        <option value="all">{t('Toutes positions', 'All positions')}</option>
        {positions(n).map((p) => <option key={p} value={p}>{p}</option>)}
      </select>
      <select aria-label={t('Situation', 'Situation')} value={ctrl.s.kind} onChange={(e) => ctrl.setKind((e.target as HTMLSelectElement).value)}>
        <option value="all">{t('Toutes situations', 'All situations')}</option>
        {KINDS.map((k) => <option key={k} value={k} title={t(...KIND_HINT[k])}>{t(...KIND_LABEL[k])}</option>)}
      </select>
      <p class="muted rx-small">
        {t(`${list.length} décisions, de la plus à la moins fréquente${list.length > 80 ? ' (80 premières)' : ''}.`,
          `${list.length} decisions, from most to least frequent${list.length > 80 ? ' (first 80)' : ''}.`)}
      </p>
      <ul class="rx-spot-list">
        {top.map((s) => (
          <li key={s.key}>
            <button class={s.key === shown ? 'rx-spot selected' : 'rx-spot'} data-key={s.key} title={t(`Arrive dans ${pct1(s.reach)} des donnes`, `Happens in ${pct1(s.reach)} of deals`)} onClick={() => ctrl.goTo(s.key)}>
              {s.label}
            </button>
          </li>
        ))}
      </ul>
    </aside>
  );
}

function Explore({ ctrl, name, spots }: { ctrl: RangesCtrl; name: string; spots: Spot[] }) {
  const key = ctrl.shownKey(spots);
  const loaded = ctrl.node(name, key);
  return (
    <div class="rx-explore">
      <SpotList ctrl={ctrl} spots={spots} shown={key} />
      <div class="rx-main">
        {loaded.state === 'ok' ? <NodePanel ctrl={ctrl} name={name} node={loaded.value} /> : <p class="muted">{t('Chargement…', 'Loading…')}</p>}
      </div>
    </div>
  );
}

function CopyButton({ ctrl, label, weights }: { ctrl: RangesCtrl; label: string; weights: ArrayLike<number> }) {
  return (
    <button class="link rx-copy" onClick={() => ctrl.copyRange(label, weights)} title={t('Copier comme texte de range (AA, AKs, KQo:0.5)', 'Copy as range text (AA, AKs, KQo:0.5)')}>
      {t('Copier en texte', 'Copy as text')}
    </button>
  );
}

function NodePanel({ ctrl, name, node }: { ctrl: RangesCtrl; name: string; node: NodeFigures }) {
  const n = node.cfg.n;
  const sp = node.spot;
  const actions = useMemo(() => gridActionsOf(node), [node]);
  const freqs = useMemo(() => nodeFreqs(node), [node]);
  const evs = useMemo(() => nodeEvs(node), [node]);
  const reach = node.ranges[node.p];
  const raised = sp.lastRaiser >= 0 && sp.lastRaiser !== node.p;
  const aggressor = raised ? node.ranges[sp.lastRaiser] : null;
  const aggressorShove = raised && sp.facingJam;
  const played = useMemo(() => Array.from({ length: 169 }, (_, c) => reach[c] * (1 - (node.actions.findIndex((a) => a.action === 'fold') >= 0 ? node.actions.find((a) => a.action === 'fold')!.freq![c] : 0))), [node]);
  const shares = actionShares(node, reach);
  const size = cellSize();
  const r = ctrl.resolved!;
  const raiseRows = node.actions.map((a, k) => ({ a, k })).filter((x) => x.a.action === 'raise');
  const raiseTotal = raiseRows.reduce((s, x) => s + shares[x.k], 0);
  const style = actionStyle(actions);
  return (
    <div class="rx-node">
      <PathBar ctrl={ctrl} name={name} node={node} />
      <section class="card rx-grids">
        <header class="rx-head">
          <h3>{sp.label}</h3>
          <span class="muted rx-small">
            {ctrl.s.u && node.cfg.stacks ? unevenLabel(node.cfg.stacks, n) : t(`${oneDecimal(node.cfg.S)} BB effectifs`, `${oneDecimal(node.cfg.S)} BB effective`)}
            {' · '}{node.cfg.A ? 'BB ante' : t('sans ante', 'no ante')}{node.cfg.multi ? t(' · deux tailles', ' · two sizes') : ''}
            {t(` · arrive dans ${pct1(sp.reach)} des donnes`, ` · happens in ${pct1(sp.reach)} of deals`)}
          </span>
          <button class="rx-opt" data-action="hide" onClick={() => ctrl.toggleHidden()}>{ctrl.hidden ? t('Afficher', 'Show') : t('Masquer', 'Hide')}</button>
        </header>
        {ctrl.hidden && <p class="muted rx-small">{t('Grille masquée : teste-toi, puis affiche-la à nouveau.', 'Grid hidden: test yourself, then show it again.')}</p>}
        <div class="rx-grid-row">
          <figure class="rx-figure" data-grid="main">
            <figcaption>{raised ? t(`${sp.heroPos} · défenseur`, `${sp.heroPos} · defender`) : t(`${sp.heroPos} · à toi de parler`, `${sp.heroPos} · your turn to act`)}</figcaption>
            <RangeGrid actions={actions} freqs={freqs} ev={evs} reach={sp.heroActed ? reach : null} reachFloor={0.005} hidden={ctrl.hidden}
              cellSize={size} onCell={(c) => ctrl.pick(c)} onHover={(c) => ctrl.setHover(c)} ariaLabel={sp.label} />
            {sp.heroActed && <p class="muted rx-small">{t('Cases sombres : mains qui n’arrivent jamais ici.', 'Dark cells: hands that never get here.')}</p>}
            {!ctrl.hidden && <CopyButton ctrl={ctrl} label={t(`${sp.heroPos} joue`, `${sp.heroPos} plays`)} weights={played} />}
          </figure>
          {aggressor ? (
            <figure class="rx-figure" data-grid="aggressor">
              <figcaption>
                {t(`${positionName(n, sp.lastRaiser)} · agresseur (${aggressorShove ? 'tapis' : 'relance'}, ${pct1(widthOf(aggressor))} des mains)`,
                  `${positionName(n, sp.lastRaiser)} · aggressor (${aggressorShove ? 'shove' : 'raise'}, ${pct1(widthOf(aggressor))} of hands)`)}
              </figcaption>
              <RangeGrid actions={[{ kind: aggressorShove ? 'allin' : 'raise', raiseLevel: sp.raises }]} freqs={aggressor.map((w) => [w])} reach={aggressor} reachFloor={0.005}
                hidden={ctrl.hidden} cellSize={size} legend={false} />
              <p class="muted rx-small">{t(`Ce que ${positionName(n, sp.lastRaiser)} a fait de chaque main à sa décision ; cases sombres : mains qu’il n’a pas ici.`,
                `What ${positionName(n, sp.lastRaiser)} did with each hand at its decision; dark cells: hands it does not have here.`)}</p>
              {!ctrl.hidden && <CopyButton ctrl={ctrl} label={positionName(n, sp.lastRaiser)} weights={aggressor} />}
            </figure>
          ) : (
            <p class="muted rx-note">{t(`Personne n’a relancé avant ${sp.heroPos} : pas de range adverse à montrer ici. Clique sur une main pour voir ses bloqueurs contre les relances des joueurs derrière.`,
              `Nobody has raised before ${sp.heroPos}: no opponent range to show here. Click a hand to see its blockers against the raises of the players behind.`)}</p>
          )}
          <div class="rx-side">
            <h4>{t(`Fréquences (${sp.heroPos})`, `Frequencies (${sp.heroPos})`)}</h4>
            <ul class="rx-freqs">
              {node.actions.map((_, k) => (
                <li key={k}><ActionDot colour={style.colour[k]} />{actionLabel(actions[k])} <b>{ctrl.hidden ? '—' : pct1(shares[k])}</b></li>
              ))}
            </ul>
            {raiseRows.length >= 2 && !ctrl.hidden && (
              <p class="rx-small">
                {raiseTotal <= 0.000001
                  ? t('Pas de relance (hors tapis) à l’équilibre ici.', 'No raise (other than a shove) at equilibrium here.')
                  : (() => {
                      const sorted = [...raiseRows].sort((x, y) => shares[y.k] - shares[x.k]);
                      const rest = sorted.slice(1).map((x) => `${oneDecimal(x.a.size)} BB : ${pct1(shares[x.k] / raiseTotal)}`).join(', ');
                      return t(`Taille choisie par le solveur : ${oneDecimal(sorted[0].a.size)} BB pour ${pct1(shares[sorted[0].k] / raiseTotal)} des relances (${rest}).`,
                        `Size chosen by the solver: ${oneDecimal(sorted[0].a.size)} BB for ${pct1(shares[sorted[0].k] / raiseTotal)} of raises (${rest.replace(/ : /g, ': ')}).`);
                    })()}
              </p>
            )}
            <HoverDetail ctrl={ctrl} node={node} actions={actions} />
            {node.gap && (
              <p class="muted rx-small">{t(`Précision du spot : en moyenne, la stratégie du solveur laisse ${twoDecimals(node.gap.mean * 100)} centièmes de BB par main par rapport à la meilleure action.`,
                `Spot accuracy: on average, the solver strategy leaves ${twoDecimals(node.gap.mean * 100)} hundredths of a BB per hand compared with the best action.`)}</p>
            )}
            <div class="rx-buttons">
              <button data-action="train" onClick={() => ctrl.train(node)}>{t('M’entraîner sur ce spot', 'Train on this spot')}</button>
              <button data-action="rebuild" onClick={() => ctrl.openSheet(node.spot.key, node)}>{t('Reconstituer de mémoire', 'Rebuild from memory')}</button>
            </div>
          </div>
        </div>
        {ctrl.copied && <p class="rx-copied" data-copied>{ctrl.copied}</p>}
      </section>
      {ctrl.picked !== null && !ctrl.hidden && <WhyPanel ctrl={ctrl} name={name} node={node} cls={ctrl.picked} />}
      <StatsPanel ctrl={ctrl} name={name} node={node} raised={raised} />
      <ExploitPanel ctrl={ctrl} name={name} node={node} />
      <MethodNotes node={node} r={r} />
    </div>
  );
}

function HoverDetail({ ctrl, node, actions }: { ctrl: RangesCtrl; node: NodeFigures; actions: GridAction[] }) {
  const c = ctrl.hover;
  if (c === null || ctrl.hidden) {
    return (
      <p class="muted rx-small rx-hover">
        {t('Survole une main de la grille ; clique pour voir pourquoi le solveur la joue ainsi.', 'Hover over a hand in the grid; click to see why the solver plays it that way.')}
        <br />
        {t('EV en BB depuis le début de la main (passer perd ce qui a déjà été misé).', 'EV in BB from the start of the hand (folding loses what has already been bet).')}
      </p>
    );
  }
  return (
    <div class="rx-small rx-hover">
      <b>{CLASS_NAMES[c]}</b>
      {node.actions.map((a, k) => (
        <div key={k}>{actionLabel(actions[k])}{t(' : ', ': ')}{oneDecimal((a.freq?.[c] ?? 0) * 100)}{t(' %', '%')} · EV {signedIfNonZero(a.ev?.[c] ?? 0, 2)} BB</div>
      ))}
    </div>
  );
}

function WhyPanel({ ctrl, name, node, cls }: { ctrl: RangesCtrl; name: string; node: NodeFigures; cls: number }) {
  const why = ctrl.why(name, node.spot.key, cls);
  const actions = gridActionsOf(node);
  const n = node.cfg.n;
  const reach = node.ranges[node.p][cls];
  const evs = node.actions.map((a) => a.ev?.[cls] ?? 0);
  const best = Math.max(...evs);
  const main = node.actions.reduce((b, a, k) => ((a.freq?.[cls] ?? 0) > (node.actions[b].freq?.[cls] ?? 0) ? k : b), 0);
  const raiserPos = why?.raiser !== undefined ? positionName(n, why.raiser) : null;
  const refAction = (c: number) => {
    const m = node.actions.reduce((b, a, k) => ((a.freq?.[c] ?? 0) > (node.actions[b].freq?.[c] ?? 0) ? k : b), 0);
    if (node.actions[m].action !== 'fold') return m;
    let bestK = m, bestEv = -Infinity;
    node.actions.forEach((a, k) => {
      if (a.action !== 'fold' && (a.ev?.[c] ?? -Infinity) > bestEv) (bestEv = a.ev![c]), (bestK = k);
    });
    return bestK;
  };
  const plays = (c: number) =>
    node.actions.map((a, k) => ({ k, f: a.freq?.[c] ?? 0 })).filter((x) => x.f >= 0.05).sort((x, y) => y.f - x.f)
      .map((x) => `${actionLabel(actions[x.k])} ${Math.round(x.f * 100)}${t(' %', '%')}`).join(', ');
  const ref = refAction(cls);
  return (
    <section class="card rx-why" data-panel="why">
      <header class="rx-head">
        <h3>{t(`Pourquoi ${CLASS_NAMES[cls]} ?`, `Why ${CLASS_NAMES[cls]}?`)}</h3>
        <span class="muted rx-small">{node.spot.heroPos} · {node.spot.label}
          {reach < 0.999 ? t(` · cette main arrive ici ${pct1(reach)} du temps (vu tes actions précédentes)`, ` · this hand reaches this spot ${pct1(reach)} of the time (given your earlier actions)`) : ''}</span>
        <button class="rx-opt" onClick={() => ctrl.pick(cls)}>{t('Fermer', 'Close')}</button>
      </header>
      <div class="rx-why-body">
        <div>
          <h4>{t('EV de chaque action (BB, depuis le début de la main)', 'EV of each action (BB, from the start of the hand)')}</h4>
          <table class="rx-table">
            <thead><tr><th>Action</th><th>{t('Fréquence', 'Frequency')}</th><th>EV</th><th>{t('Écart', 'Gap')}</th></tr></thead>
            <tbody>
              {node.actions.map((a, k) => {
                const gap = best - evs[k];
                const tone = gap < 0.05 ? 'good' : gap < 0.5 ? 'warn' : 'bad';
                return (
                  <tr key={k} class={k === main ? 'main' : ''}>
                    <td>{actionLabel(actions[k])}</td><td>{pct1(a.freq?.[cls] ?? 0)}</td><td>{signedIfNonZero(evs[k], 2)}</td>
                    <td class={`rx-${tone}`}>{gap < 0.005 ? t('meilleure', 'best') : `−${twoDecimals(gap)}`}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
          <p class="muted rx-small">{t('À l’équilibre, chaque action qu’une main mixte prend a la même EV (aux arrondis près) : c’est justement ce qui la rend mixte.',
            'At equilibrium, every action a mixed hand takes has the same EV (up to rounding): that is exactly what makes it mixed.')}</p>
        </div>
        {why && (
          <div>
            <h4>{t('Équité et bloqueurs', 'Equity and blockers')}</h4>
            <ul class="rx-plain">
              <li>{t('Contre une main au hasard', 'Against a random hand')}{t(' : ', ': ')}<b>{pct1(why.rows[0].eqRandom)}</b></li>
              {raiserPos && (
                <>
                  <li>{t(`Contre la range de ${raiserPos} (${node.spot.facingJam ? 'tapis' : 'relance'})`, `Against the range of ${raiserPos} (${node.spot.facingJam ? 'shove' : 'raise'})`)}{t(' : ', ': ')}<b>{pct1(why.rows[0].eqRaiser ?? 0)}</b></li>
                  <li>{t('Combos de sa range que tu bloques', 'Combos of their range you block')}{t(' : ', ': ')}<b>{pct1(why.rows[0].blocked ?? 0)}</b> {t(`(main moyenne : ${pct1(why.average ?? 0)})`, `(average hand: ${pct1(why.average ?? 0)})`)}</li>
                </>
              )}
              {why.behind?.map((b) => (
                <li key={b.seat}>{t(`Combos de la range de 3-bet de ${positionName(n, b.seat)} que tu bloques`, `Combos of the ${positionName(n, b.seat)} 3-bet range you block`)}{t(' : ', ': ')}<b>{pct1(b.blocked)}</b> {t(`(moyenne : ${pct1(b.average)})`, `(average: ${pct1(b.average)})`)}</li>
              ))}
            </ul>
            <p class="muted rx-small">{t('Équité préflop à tapis (5 cartes) contre un seul adversaire ; dans un pot multiple, chaque joueur de plus la fait baisser. Les bloqueurs sont comptés combo par combo.',
              'Preflop all-in equity (5 cards) against a single opponent; in a multiway pot, each extra player lowers it. Blockers are counted combo by combo.')}</p>
          </div>
        )}
      </div>
      {why && (
        <div>
          <h4>{t('Et ses voisines ?', 'What about its neighbors?')}</h4>
          <table class="rx-table">
            <thead><tr><th>{t('Main', 'Hand')}</th><th>{t('Le solveur joue', 'The solver plays')}</th><th>{t(`EV de ${actionLabel(actions[ref])}`, `EV of ${actionLabel(actions[ref])}`)}</th>
              <th>{raiserPos ? t(`Équité vs ${raiserPos}`, `Equity vs ${raiserPos}`) : t('Équité vs hasard', 'Equity vs random')}</th><th>{t('Bloque', 'Blocks')}</th><th /></tr></thead>
            <tbody>
              {why.rows.map((row) => (
                <tr key={row.cls} class={row.cls === cls ? 'main' : ''}>
                  <td>{row.name}</td><td>{plays(row.cls) || '—'}</td><td>{signedIfNonZero(node.actions[ref].ev?.[row.cls] ?? 0, 2)}</td>
                  <td>{pct1(raiserPos ? row.eqRaiser ?? 0 : row.eqRandom)}</td><td>{row.blocked !== undefined ? pct1(row.blocked) : '—'}</td>
                  <td>{row.cls !== cls && <button class="link" onClick={() => ctrl.pick(row.cls)}>{t('Voir', 'View')}</button>}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <ul class="rx-plain rx-small">
            {why.rows.slice(1).map((row) => {
              const d = (node.actions[ref].ev?.[cls] ?? 0) - (node.actions[ref].ev?.[row.cls] ?? 0);
              const ev = Math.abs(d) < 0.05 ? t('identique', 'the same') : d > 0 ? t(`plus haute de ${twoDecimals(d)} BB`, `higher by ${twoDecimals(d)} BB`) : t(`plus basse de ${twoDecimals(-d)} BB`, `lower by ${twoDecimals(-d)} BB`);
              const eq = ((raiserPos ? (why.rows[0].eqRaiser ?? 0) - (row.eqRaiser ?? 0) : why.rows[0].eqRandom - row.eqRandom) * 100);
              const bl = row.blocked !== undefined ? ((why.rows[0].blocked ?? 0) - row.blocked) * 100 : null;
              return (
                <li key={row.cls}>
                  {t(`${CLASS_NAMES[cls]} comparée à ${row.name} : EV de ${actionLabel(actions[ref])} ${ev}, équité ${signedIfNonZero(eq, 1)} pts${bl !== null ? `, bloque ${signedIfNonZero(bl, 1)} pts de plus des combos adverses` : ''}.`,
                    `${CLASS_NAMES[cls]} compared with ${row.name}: EV of ${actionLabel(actions[ref])} ${ev}, equity ${signedIfNonZero(eq, 1)} pts${bl !== null ? `, blocks ${signedIfNonZero(bl, 1)} pts more of the opponents' combos` : ''}.`)}
                </li>
              );
            })}
          </ul>
          <p class="muted rx-small">{t('Ce que le solveur prend en compte au-delà de l’équité brute : la position et la jouabilité après le flop (un modèle d’équité réalisée), la profondeur des tapis et ce que font les joueurs derrière. Les écarts d’EV ci-dessus en sont le résultat net.',
            'What the solver accounts for beyond raw equity: position and playability after the flop (a realized-equity model), stack depth, and what the players behind do. The EV gaps above are the net result.')}</p>
        </div>
      )}
    </section>
  );
}

function StatsPanel({ ctrl, name, node, raised }: { ctrl: RangesCtrl; name: string; node: NodeFigures; raised: boolean }) {
  const got = ctrl.stats(name, node.spot.key, raised);
  const actions = gridActionsOf(node);
  const raiserPos = raised ? positionName(node.cfg.n, node.spot.lastRaiser) : '';
  if (!got) return null;
  const { stats: s, ref } = got;
  const famName = (f: string) => (f === 'Pairs' ? t('Paires', 'Pairs') : f);
  return (
    <section class="card rx-stats" data-panel="stats">
      <h3>{t(`Statistiques de range · ${node.spot.heroPos}`, `Range stats · ${node.spot.heroPos}`)}</h3>
      <div class="rx-row">
        <select aria-label="Range" value={String(ctrl.statsRange)} onChange={(e) => {
          const v = (e.target as HTMLSelectElement).value;
          ctrl.setStatsRange(/^\d+$/.test(v) ? Number(v) : v);
        }}>
          <option value="played">{t('Mains jouées (tout sauf passer)', 'Hands played (everything but fold)')}</option>
          <option value="reach">{t('Toute la range qui arrive à ce spot', 'The whole range that reaches this spot')}</option>
          {actions.map((a, k) => <option key={k} value={String(k)}>{actionLabel(a)}</option>)}
        </select>
        <select aria-label={t('Référence', 'Reference')} value={ref} onChange={(e) => ctrl.setStatsRef((e.target as HTMLSelectElement).value)}>
          {raised && <option value="raiser">{t(`Équité contre la range de ${raiserPos}`, `Equity against the range of ${raiserPos}`)}</option>}
          <option value="random">{t('Équité contre une main au hasard', 'Equity against a random hand')}</option>
          {[5, 10, 20, 35, 50].map((x) => <option key={x} value={`top${x}`}>{t(`Équité contre les ${x} % meilleures mains`, `Equity against the top ${x}% of hands`)}</option>)}
        </select>
      </div>
      <dl class="rx-figures">
        <div><dt>{t('Mains', 'Hands')}</dt><dd>{pct1(s.width)} <span class="muted">{t(`${Math.round(s.combos)} combos sur 1 326`, `${Math.round(s.combos)} combos out of 1,326`)}</span></dd></div>
        <div><dt>{t('Paires', 'Pairs')}</dt><dd>{pct(s.pairs)}</dd></div>
        <div><dt>{t('Assorties', 'Suited')}</dt><dd>{pct(s.suited)}</dd></div>
        <div><dt>{t('Dépareillées', 'Offsuit')}</dt><dd>{pct(s.offsuit)}</dd></div>
        <div><dt>{t('Équité vs hasard', 'Equity vs random')}</dt><dd>{pct1(s.eqRandom)}</dd></div>
        <div><dt>{t('Équité vs la range choisie', 'Equity vs the chosen range')}</dt><dd>{pct1(s.eqRef)}</dd></div>
      </dl>
      <h4>{t('Seuils d’entrée (main la plus faible jouée au moins 50 % du temps)', 'Entry thresholds (weakest hand played at least 50% of the time)')}</h4>
      {s.thresholds.length === 0 ? <p class="muted">{t('Aucune main.', 'No hands.')}</p> : (
        <ul class="rx-thresholds">
          {s.thresholds.map((e) => (
            <li key={e.family} title={e.gaps.length ? e.gaps.map((g) => CLASS_NAMES[g]).join(', ') : t('Famille sans trou', 'Unbroken family')}>
              {e.all ? t(`${famName(e.family)} toutes`, `${famName(e.family)} all`)
                : e.gaps.length === 0 ? `${famName(e.family)} ${CLASS_NAMES[e.weakest]}+`
                : t(`${famName(e.family)} ${CLASS_NAMES[e.weakest]} (sauf ${e.gaps.map((g) => CLASS_NAMES[g]).join(', ')})`, `${famName(e.family)} ${CLASS_NAMES[e.weakest]} (except ${e.gaps.map((g) => CLASS_NAMES[g]).join(', ')})`)}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

const PROFILES: { id: string; label: [string, string]; def: [string, string] }[] = [
  { id: 'serre', label: ['Trop serré', 'Too tight'], def: [
    'Joue 40 % de combos de moins que GTO, à l’ouverture comme en défense face à une relance : passe les mains jouées que le solveur juge les moins rentables.',
    'Plays 40% fewer combos than GTO, both when opening and when defending against a raise: folds the played hands the solver rates least profitable.'] },
  { id: 'large', label: ['Trop large', 'Too loose'], def: [
    'Joue 50 % de combos de plus que GTO, à l’ouverture comme en défense face à une relance : ajoute les mains passées qui sont le plus près d’être jouées selon le solveur, avec leur meilleure action (jusqu’à toutes les mains).',
    'Plays 50% more combos than GTO, both when opening and when defending against a raise: adds the folded hands that come closest to being played according to the solver, with their best action (up to every hand).'] },
  { id: 'no3bet', label: ['Ne 3-bet jamais', 'Never 3-bets'], def: [
    'Ne relance jamais face à une relance : ses mains de 3-bet et de tapis paient quand payer vaut mieux que passer pour elles, sinon elles passent.',
    'Never re-raises when facing a raise: its 3-bet and shove hands call when calling beats folding for them, otherwise they fold.'] },
  { id: 'station', label: ['Paye trop', 'Calls too much'], def: [
    'Défend 50 % de combos de plus en payant face à une relance : paie avec les mains passées qui perdent le moins à payer (jusqu’à toutes les mains).',
    'Defends 50% more combos by calling when facing a raise: calls with the folded hands that lose the least by calling (up to every hand).'] },
];

function ExploitPanel({ ctrl, name, node }: { ctrl: RangesCtrl; name: string; node: NodeFigures }) {
  const r = ctrl.resolved!;
  const entries = ctrl.exploitEntries();
  const n = node.cfg.n;
  const p = node.p;
  const pos = positionName(n, p);
  if (entries.length === 0) {
    return (
      <section class="card rx-exploit" data-panel="exploit">
        <h3>{t('Exploiter un adversaire', 'Exploit an opponent')}</h3>
        <p class="muted rx-small">{t(`Ranges exploitantes : pas encore calculées pour ${formatName(r.n)} ${oneDecimal(r.S)} BB${r.A ? '' : ' sans ante'}. Il faut une résolution par adversaire et par profil (le solveur fige l’adversaire, puis recalcule l’équilibre de tous les autres) ; voir la liste des configurations disponibles dans les notes de méthode.`,
          `Exploitative ranges: not computed yet for ${formatName(r.n)} ${oneDecimal(r.S)} BB${r.A ? '' : ' no ante'}. They need one solve per opponent and per profile (the solver locks the opponent, then re-solves everyone else's equilibrium); see the list of available configurations in the method notes.`)}</p>
      </section>
    );
  }
  const seats = [...new Set(entries.map((e) => e.V).filter((v) => v !== p))].sort((a, b) => a - b);
  if (seats.length === 0) return null;
  // Unless one is chosen, the opponent is the last raiser before this spot.
  const V = ctrl.opponent !== null && seats.includes(ctrl.opponent) ? ctrl.opponent
    : seats.includes(node.spot.lastRaiser) ? node.spot.lastRaiser : seats[0];
  const vPos = positionName(n, V);
  const entry = entries.find((e) => e.V === V && e.prof === ctrl.profile);
  const prof = PROFILES.find((x) => x.id === ctrl.profile)!;
  const got = entry ? ctrl.exploit(name, node.spot.key, entry) : null;
  const bb100 = (x: number) => `${signedIfNonZero(x * 100, 1)} BB/100`;
  return (
    <section class="card rx-exploit" data-panel="exploit">
      <h3>{t('Exploiter un adversaire', 'Exploit an opponent')}</h3>
      <div class="rx-row">
        <select aria-label={t('Adversaire', 'Opponent')} value={V} onChange={(e) => ctrl.setOpponent(Number((e.target as HTMLSelectElement).value))}>
          {seats.map((v) => <option key={v} value={v}>{positionName(n, v)}</option>)}
        </select>
        {PROFILES.map((x) => (
          <button key={x.id} class={x.id === ctrl.profile ? 'rx-opt pressed' : 'rx-opt'} data-profile={x.id}
            disabled={!entries.some((e) => e.V === V && e.prof === x.id)} onClick={() => ctrl.setProfile(x.id)}>{t(...x.label)}</button>
        ))}
      </div>
      <p class="rx-small"><b>{vPos} {t(...prof.label).toLowerCase()}{t(' : ', ': ')}</b>{t(...prof.def)} {t('Le reste de son jeu reste GTO ; tous les autres joueurs, toi compris, recalculent leur meilleure stratégie contre lui.',
        'The rest of their game stays GTO; every other player, you included, recomputes their best strategy against them.')}</p>
      {!entry ? (
        <p class="muted rx-small">{t(`Ce profil ne change rien pour ${vPos} à cette profondeur (par exemple il joue déjà toutes ses mains), ou il n’est pas encore calculé.`,
          `This profile changes nothing for ${vPos} at this depth (for example they already play every hand), or it hasn't been computed yet.`)}</p>
      ) : (
        <>
          <dl class="rx-figures">
            <div><dt>{t(`Gain attendu pour ${pos}`, `Expected gain for ${pos}`)}</dt><dd>{bb100(entry.x[p] - entry.gto[p])}</dd>
              <dd class="muted rx-small">{t(`si ${vPos} joue vraiment ainsi et que tu t’adaptes partout`, `if ${vPos} really plays like this and you adjust everywhere`)}</dd></div>
            <div><dt>{t('Risque si la lecture est fausse', 'Risk if the read is wrong')}</dt><dd>{bb100(entry.risk[p] - entry.gto[p])}</dd>
              <dd class="muted rx-small">{t(`tu joues la stratégie exploitante, ${vPos} joue en fait GTO`, `you play the exploitative strategy, ${vPos} actually plays GTO`)}</dd></div>
            <div><dt>{t('Précision', 'Accuracy')}</dt><dd>{oneDecimal(entry.exploit)} {t('mbb/main', 'mbb/hand')}</dd>
              <dd class="muted rx-small">{t('exploitabilité des joueurs non figés', 'exploitability of the unlocked players')}</dd></div>
          </dl>
          {got?.state === 'loading' && <p class="muted">{t('Chargement…', 'Loading…')}</p>}
          {got?.state === 'failed' && <p class="rx-error">{t('Cette solution n’a pas pu être lue.', 'This solution could not be read.')}</p>}
          {got?.state === 'absent' && <p class="muted rx-small">{t('Contre ce profil, ce spot n’arrive pratiquement plus (moins d’une donne sur 100 000).', 'Against this profile, this spot practically never comes up anymore (less than one deal in 100,000).')}</p>}
          {got?.state === 'ok' && (
            <>
              <CompareGrids cmp={got.cmp} a={node} b={got.node} thisName="GTO" thatName={t('Exploitante', 'Exploitative')} size={cellSize()} words={{
                headline: t(`${node.spot.label} · mains jouées : ${pct1(got.cmp.widthA)} en GTO contre ${pct1(got.cmp.widthB)} face à ${vPos} ${t(...prof.label).toLowerCase()}.`,
                  `${node.spot.label} · hands played: ${pct1(got.cmp.widthA)} in GTO versus ${pct1(got.cmp.widthB)} against ${vPos} ${t(...prof.label).toLowerCase()}.`),
                lists: [t('À ajouter', 'To add'), t('À retirer', 'To remove'), t('Changent d’action', 'Changing action')],
              }} />
              <p class="muted rx-small">{t(`Gain et risque portent sur toutes les mains de ${pos}, pas seulement sur ce spot.`, `Gain and risk cover every hand of ${pos}, not only this spot.`)}</p>
            </>
          )}
        </>
      )}
    </section>
  );
}

function MethodNotes({ node, r }: { node: NodeFigures; r: { n: number; S: number; A: number } }) {
  const worst = Math.max(...node.exploit);
  const capped = node.cappedReach;
  const cappedText = capped < 0.001 ? `${oneDecimal(capped * 100000) === '0' ? '0' : (capped * 100).toFixed(3)}${t(' %', '%')}` : pct1(capped);
  const maxWay = node.cfg.maxWay ?? 3;
  return (
    <details class="card rx-notes">
      <summary>{t('Comment ces ranges sont calculées.', 'How these ranges are computed.')}</summary>
      <ul class="rx-plain rx-small">
        <li>{t(`${r.n} joueurs, tapis ${node.cfg.stacks ? unevenLabel(node.cfg.stacks, r.n) : `égaux de ${oneDecimal(r.S)} BB`}, ${r.A ? 'ante BB de 1 BB' : 'sans ante'}.`,
          `${r.n} players, ${node.cfg.stacks ? `stacks ${unevenLabel(node.cfg.stacks, r.n)}` : `equal stacks of ${oneDecimal(r.S)} BB`}, ${r.A ? 'BB ante of 1 BB' : 'no ante'}.`)}</li>
        <li>{node.cfg.multi
          ? t('Deux tailles : le solveur choisit entre deux opens à la racine, l’iso-relance après un limp de la SB, 3-bet ×2,5 ou ×3,5 en position et ×3,5 ou ×4,5 hors position, +1 open par caller, 4-bet ×2,2 ou ×2,7 ; une relance au-delà de 40 % du tapis devient un tapis.',
            'Two sizes: the solver picks between two opens at the root, the iso-raise after an SB limp, 3-bet ×2.5 or ×3.5 in position and ×3.5 or ×4.5 out of position, +1 open per caller, 4-bet ×2.2 or ×2.7; a raise above 40% of the stack becomes a shove.')
          : t('Une taille : l’open de la racine, 3-bet ×3 en position, ×4 hors position, +1 open par caller, 4-bet ×2,2 ; une relance au-delà de 40 % du tapis devient un tapis.',
            'One size: the root open, 3-bet ×3 in position, ×4 out of position, +1 open per caller, 4-bet ×2.2; a raise above 40% of the stack becomes a shove.')}</li>
        <li>{t(`Au plus ${maxWay} joueurs par pot${maxWay === 4 ? ' qui voit le flop et trois par tapis' : ''} : cela arrive dans ${cappedText} des donnes.`,
          `At most ${maxWay} players per pot${maxWay === 4 ? ' that sees the flop and three per all-in' : ''}: this happens in ${cappedText} of deals.`)}</li>
        <li>{t('Équité : à tapis, l’équité exacte main contre main ; quand un flop est vu, un modèle d’équité réalisée selon la position et la jouabilité.',
          'Equity: all-in, the exact hand-against-hand equity; when a flop is seen, a realized-equity model by position and playability.')}</li>
        <li>{t(`Exploitabilité la plus forte parmi les joueurs : ${oneDecimal(worst)} mbb/main, après ${node.iters} itérations.`,
          `Worst exploitability over the players: ${oneDecimal(worst)} mbb/hand, after ${node.iters} iterations.`)}</li>
        <li>{t('Les lignes atteintes moins d’une fois sur 100 000 sont marquées hors équilibre.', 'Lines reached less than once in 100,000 deals are marked off equilibrium.')}</li>
      </ul>
    </details>
  );
}

// ---- compare ----------------------------------------------------------------

function Compare({ ctrl, name, spots }: { ctrl: RangesCtrl; name: string; spots: Spot[] }) {
  const r = ctrl.resolved!;
  const key = ctrl.shownKey(spots);
  const here = ctrl.node(name, key);
  const o = ctrl.otherOf(r);
  const otherName = ctrl.otherName(o);
  const depths = ctrl.depthsFor(o.n);
  const thisName = cfgName(r.n, r.S, r.A);
  const thatName = cfgName(o.n, o.S, o.A);
  const cmp = otherName && here.state === 'ok' ? ctrl.compare(name, key, otherName) : null;
  const there = cmp && cmp.status === 'ok' && otherName ? ctrl.node(otherName, cmp.key) : null;
  const size = cellSize();
  return (
    <div class="rx-compare">
      <section class="card">
        <div class="rx-row">
          <span class="rx-label">{t('Comparer avec', 'Compare with')}</span>
          <select aria-label="Table" value={o.n} onChange={(e) => {
            const n = Number((e.target as HTMLSelectElement).value);
            const ds = ctrl.depthsFor(n);
            ctrl.setOther({ n, S: ds.includes(o.S) ? o.S : ds[0], A: o.A });
          }}>
            {r.sizes.map((n) => <option key={n} value={n}>{formatName(n)}</option>)}
          </select>
          <select aria-label={t('Profondeur', 'Depth')} value={o.S} onChange={(e) => ctrl.setOther({ ...o, S: Number((e.target as HTMLSelectElement).value) })}>
            {depths.map((d) => <option key={d} value={d}>{oneDecimal(d)} BB</option>)}
          </select>
          <select aria-label="Ante" value={o.A} onChange={(e) => ctrl.setOther({ ...o, A: Number((e.target as HTMLSelectElement).value) })}>
            <option value={1}>BB ante</option>
            <option value={0}>{t('Sans ante', 'No ante')}</option>
          </select>
        </div>
        <div class="rx-row">
          <button class="rx-opt" onClick={() => {
            const ds = ctrl.depthsFor(r.n);
            ctrl.setOther({ n: r.n, S: ds.reduce((b, d) => (Math.abs(d - r.S / 2) < Math.abs(b - r.S / 2) ? d : b), ds[0]), A: r.A });
          }}>{t('Moitié moins profond', 'Half as deep')}</button>
          <button class="rx-opt" onClick={() => ctrl.setOther({ n: r.n, S: r.S, A: r.A ? 0 : 1 })}>{r.A ? t('Sans ante', 'No ante') : t('Avec ante', 'With ante')}</button>
          {r.sizes.filter((n) => n > 2 && n !== r.n).map((n) => (
            <button key={n} class="rx-opt" data-size={n} onClick={() => {
              const ds = ctrl.depthsFor(n);
              ctrl.setOther({ n, S: ds.includes(r.S) ? r.S : ds[0], A: r.A });
            }}>{formatName(n)}</button>
          ))}
        </div>
      </section>
      {here.state === 'ok' && <PathBar ctrl={ctrl} name={name} node={here.value} />}
      <section class="card rx-compare-body" data-panel="compare">
        {!otherName ? <p class="muted">{t(`Cette configuration n’existe pas : ${thatName}.`, `No such configuration: ${thatName}.`)}</p>
          : !cmp || cmp.status === 'pending' ? <p class="muted">{t('Chargement…', 'Loading…')}</p>
          : cmp.status === 'failed' ? <p class="rx-error">{t(`La solution ${thatName} n’a pas pu être lue.`, `The solution ${thatName} could not be read.`)}</p>
          : cmp.status === 'absent' ? (
            <p class="muted" data-absent>{t(`Ce spot exact n’existe pas en ${thatName}`, `This exact spot does not exist in ${thatName}`)}
              {cmp.reason === 'seat' ? t(' : un des joueurs qui agissent ici n’est pas à cette table.', ': one of the players acting here is not at that table.')
                : t(' (hors du chemin d’équilibre, ou une autre action à cette profondeur, par exemple un open qui devient un tapis).', ' (off the equilibrium path, or a different action at this depth, e.g. an open that becomes a shove).')}</p>
          ) : here.state === 'ok' && there?.state === 'ok' ? (
            <CompareGrids cmp={cmp} a={here.value} b={there.value} thisName={thisName} thatName={thatName} size={size} />
          ) : <p class="muted">{t('Chargement…', 'Loading…')}</p>}
      </section>
    </div>
  );
}

interface CompareWords {
  headline: string;
  lists: [string, string, string]; // coming in, dropping out, changing action (with their count)
}

function CompareGrids({ cmp, a, b, thisName, thatName, size, words }: { cmp: Extract<Comparison, { status: 'ok' }>; a: NodeFigures; b: NodeFigures; thisName: string; thatName: string; size: number; words?: CompareWords }) {
  const actA = gridActionsOf(a), actB = gridActionsOf(b);
  const lab = (_: NodeFigures, acts: GridAction[], k: number) => actionLabel(acts[k]);
  const diff = useMemo(() => {
    const bg: string[] = [], titles: string[] = [];
    const changing = new Set(cmp.changing.map((x) => x.cls));
    for (let c = 0; c < 169; c++) {
      const d = cmp.delta[c];
      bg.push(d >= 0.25 ? `rgba(80, 170, 110, ${0.35 + 0.6 * Math.min(1, d)})` : d <= -0.25 ? `rgba(200, 80, 80, ${0.35 + 0.6 * Math.min(1, -d)})`
        : changing.has(c) ? 'rgba(217, 178, 106, 0.75)' : cmp.playedB[c] > 0.5 ? '#26313A' : '#141A1E');
      titles.push(`${CLASS_NAMES[c]}${t(' : jouée', ': played')} ${Math.round(cmp.playedA[c] * 100)}% → ${Math.round(cmp.playedB[c] * 100)}% · ${lab(a, actA, cmp.mainA[c])} → ${lab(b, actB, cmp.mainB[c])}`);
    }
    return { bg, titles };
  }, [cmp]);
  const list = (rows: typeof cmp.comingIn, f: (x: (typeof rows)[number]) => string) => (rows.length ? rows.map(f).join(', ') : '—');
  const pctW = (x: number) => Math.round(x * 100);
  const shares = (node: NodeFigures, acts: GridAction[]) => {
    const s = actionShares(node, node.ranges[node.p]);
    return <ul class="rx-freqs">{node.actions.map((_, k) => <li key={k}>{actionLabel(acts[k])} <b>{pct1(s[k])}</b></li>)}</ul>;
  };
  return (
    <>
      <p>{words ? words.headline : t(`${a.spot.label} · mains jouées (tout sauf passer) : ${pct1(cmp.widthA)} en ${thisName} contre ${pct1(cmp.widthB)} en ${thatName}.`,
        `${a.spot.label} · hands played (everything but fold): ${pct1(cmp.widthA)} in ${thisName} versus ${pct1(cmp.widthB)} in ${thatName}.`)}</p>
      <div class="rx-grid-row">
        <figure class="rx-figure"><figcaption>{thisName}</figcaption>
          <RangeGrid actions={actA} freqs={nodeFreqs(a)} reach={a.spot.heroActed ? a.ranges[a.p] : null} reachFloor={0.005} cellSize={size} legend={false} />{shares(a, actA)}</figure>
        <figure class="rx-figure"><figcaption>{thatName}</figcaption>
          <RangeGrid actions={actB} freqs={nodeFreqs(b)} reach={b.spot.heroActed ? b.ranges[b.p] : null} reachFloor={0.005} cellSize={size} legend={false} />{shares(b, actB)}</figure>
        <figure class="rx-figure" data-grid="difference"><figcaption>{t('Différence', 'Difference')}</figcaption>
          <RangeGrid actions={actA} freqs={nodeFreqs(a)} backgrounds={diff.bg} titles={diff.titles} cellSize={size} legend={false} />
          <p class="muted rx-small rx-legend-text">{t('Vert : entre (jouée 25 points de plus ou davantage) · rouge : sort · or : change d’action · gris : jouée des deux côtés.',
            'Green: comes in (played 25+ points more) · red: drops out · gold: changes action · gray: played in both.')}</p>
        </figure>
      </div>
      <RangeLegend entries={[]} />
      <ul class="rx-plain rx-small rx-lists">
        <li data-list="in">{words ? `${words.lists[0]} (${cmp.comingIn.length})${t(' : ', ': ')}` : t(`Entrent (${cmp.comingIn.length}) : `, `Coming in (${cmp.comingIn.length}): `)}{list(cmp.comingIn, (x) => `${CLASS_NAMES[x.cls]} ${pctW(x.a)}→${pctW(x.b)}%`)}</li>
        <li data-list="out">{words ? `${words.lists[1]} (${cmp.droppingOut.length})${t(' : ', ': ')}` : t(`Sortent (${cmp.droppingOut.length}) : `, `Dropping out (${cmp.droppingOut.length}): `)}{list(cmp.droppingOut, (x) => `${CLASS_NAMES[x.cls]} ${pctW(x.a)}→${pctW(x.b)}%`)}</li>
        <li data-list="change">{words ? `${words.lists[2]} (${cmp.changing.length})${t(' : ', ': ')}` : t(`Changent d’action (${cmp.changing.length}) : `, `Changing action (${cmp.changing.length}): `)}{list(cmp.changing, (x) => `${CLASS_NAMES[x.cls]} ${lab(a, actA, x.actionA)} → ${lab(b, actB, x.actionB)}`)}</li>
      </ul>
    </>
  );
}

// ---- memory sheets --------------------------------------------------------------

function Memory({ ctrl, name }: { ctrl: RangesCtrl; name: string }) {
  const r = ctrl.resolved!;
  const sheets = ctrl.sheetList(name);
  if (sheets.state !== 'ok') return <p class="muted">{sheets.state === 'loading' ? t('Chargement…', 'Loading…') : t('Fiches indisponibles.', 'Sheets unavailable.')}</p>;
  const list = sheets.value.filter((s) => ctrl.s.pos === 'all' || s.pos === ctrl.s.pos);
  const due = ctrl.dueSheets(sheets.value);
  const now = ctrl.now();
  const open = (s: SheetSpot) => {
    const node = ctrl.node(name, s.key);
    ctrl.openSheet(s.key, node.state === 'ok' ? node.value : null);
  };
  const current = ctrl.sheetKey !== null && sheets.value.some((s) => s.key === ctrl.sheetKey) ? ctrl.node(name, ctrl.sheetKey) : null;
  return (
    <div class="rx-memory">
      <aside class="rx-spots">
        <select aria-label={t('Position', 'Position')} value={ctrl.s.pos} onChange={(e) => ctrl.setPos((e.target as HTMLSelectElement).value)}>
          <option value="all">{t('Toutes positions', 'All positions')}</option>
          {positions(r.n).map((p) => <option key={p} value={p}>{p}</option>)}
        </select>
        <button data-action="review" disabled={due.length === 0} onClick={() => open(due[0])}>{t(`Réviser (${due.length})`, `Review (${due.length})`)}</button>
        <p class="muted rx-small">{t(`Fiches ${formatName(r.n)} ${oneDecimal(r.S)} BB${r.A ? '' : ' sans ante'} : opens et défenses. Reconstitue la range de mémoire ; à 90 % ou plus la fiche revient plus tard (après 1, 3, 7, 16, puis 35 jours), sous 75 % elle revient demain.`,
          `Sheets ${formatName(r.n)} ${oneDecimal(r.S)} BB${r.A ? '' : ' no ante'}: opens and defenses. Rebuild the range from memory; at 90% or more the sheet comes back later (after 1, 3, 7, 16, then 35 days), below 75% it comes back tomorrow.`)}</p>
        <ul class="rx-spot-list">
          {list.map((s) => {
            const card = ctrl.card(s.key);
            return (
              <li key={s.key}>
                <button class={s.key === ctrl.sheetKey ? 'rx-spot selected' : 'rx-spot'} data-sheet={s.key} onClick={() => open(s)}>
                  {s.label} <span class="muted">{card?.score !== undefined ? `${Math.round(card.score * 100)}${t(' %', '%')} · ` : ''}{dueText(card, now, t)}</span>
                </button>
              </li>
            );
          })}
        </ul>
      </aside>
      <div class="rx-main">
        {!current ? <p class="muted">{t('Choisis une fiche, ou appuie sur « Réviser » pour prendre la prochaine à revoir.', 'Pick a sheet, or hit “Review” to take the next one that is due.')}</p>
          : current.state !== 'ok' ? <p class="muted">{t('Chargement…', 'Loading…')}</p>
          : <SheetPanel ctrl={ctrl} name={name} node={current.value} due={due.filter((s) => s.key !== ctrl.sheetKey)} open={open} />}
      </div>
    </div>
  );
}

function SheetPanel({ ctrl, name, node, due, open }: { ctrl: RangesCtrl; name: string; node: NodeFigures; due: SheetSpot[]; open: (s: SheetSpot) => void }) {
  if (!ctrl.painted || ctrl.painted.length !== 169) ctrl.startPainting(node, false);
  const painted = ctrl.painted ?? new Array(169).fill(0);
  const actions = gridActionsOf(node);
  const style = actionStyle(actions);
  const reach = node.ranges[node.p];
  const result: Score | null = ctrl.result;
  const size = cellSize();
  const freqs = useMemo(() => painted.map((a) => actions.map((_, k) => (k === a ? 1 : 0))), [painted, node]);
  const bgs = useMemo(() => painted.map((a) => (actions[a].kind === 'fold' ? '#1A2228' : null)), [painted, node]);
  const marked = result ? result.f.map((f, c) => f < 0.5 && reach[c] >= 0.005) : null;
  const brushWeights = painted.map((a) => (a === ctrl.brush ? 1 : 0));
  const fixes = result
    ? result.f.map((f, c) => ({ c, f, w: result.weight[c] * (1 - f) })).filter((x) => x.f < 0.5 && reach[x.c] >= 0.005).sort((x, y) => y.w - x.w)
    : [];
  const solverPlays = (c: number) => node.actions.map((a, k) => ({ k, f: a.freq?.[c] ?? 0 })).filter((x) => x.f >= 0.05).sort((x, y) => y.f - x.f)
    .map((x) => `${actionLabel(actions[x.k])} ${Math.round(x.f * 100)}${t(' %', '%')}`).join(', ');
  const tone = result ? (result.score >= 0.9 ? 'good' : result.score >= 0.75 ? 'warn' : 'bad') : '';
  return (
    <section class="card rx-sheet" data-panel="sheet">
      <header class="rx-head"><h3>{node.spot.label}</h3>
        {result && <b class={`rx-score rx-${tone}`} data-score={result.score}>{t(`${pct(result.score)} de ressemblance`, `${pct(result.score)} match`)}</b>}</header>
      <div class="rx-row rx-brushes">
        {node.actions.map((_, k) => (
          <button key={k} class={k === ctrl.brush ? 'rx-opt pressed' : 'rx-opt'} data-brush={k} disabled={!!result} onClick={() => ctrl.setBrush(k)}>
            <ActionDot colour={style.colour[k]} />{actionLabel(actions[k])}
          </button>
        ))}
      </div>
      <p class="muted rx-small">{t('Clique ou glisse pour peindre ; double-clic : la main et toutes les plus fortes de sa famille.', 'Click or drag to paint; double-click: the hand plus every stronger hand in its family.')}</p>
      <div class="rx-grid-row">
        <figure class="rx-figure" data-grid="painted">
          <figcaption>{t('Ta range', 'Your range')}</figcaption>
          <RangeGrid actions={actions} freqs={freqs} backgrounds={bgs} reach={reach} reachFloor={0.005} cellSize={size} marked={marked}
            onCellDown={(c) => ctrl.press(c)} onCellEnter={(c) => ctrl.enter(c)} onCellDouble={(c) => ctrl.paintFamily(c)} legend={false} />
          <p class="muted rx-small">{t('Cases sombres : mains qui n’arrivent jamais à ce spot (elles ne comptent pas).', 'Dark cells: hands that never reach this spot (they don’t count).')}</p>
        </figure>
        {result && (
          <figure class="rx-figure" data-grid="solver">
            <figcaption>{t('Le solveur', 'The solver')}</figcaption>
            <RangeGrid actions={actions} freqs={nodeFreqs(node)} reach={reach} reachFloor={0.005} cellSize={size} />
          </figure>
        )}
        <div class="rx-side">
          {!result && <button class="primary" data-action="check" onClick={() => ctrl.check(name, node)}>{t('Valider', 'Check')}</button>}
          {result && (
            <>
              <p class="muted rx-small">{t('Cases cerclées : ton action y est jouée moins de deux fois moins souvent que l’action principale du solveur. Le score est pondéré par les combos et par la probabilité que la main arrive à ce spot.',
                'Circled cells: your action is played there less than half as often as the solver’s main action. The score is weighted by combos and by how likely the hand is to reach this spot.')}</p>
              <p class="rx-small" data-fix>{t(`À corriger (${fixes.length}) : `, `To fix (${fixes.length}): `)}
                {fixes.slice(0, 40).map((x) => t(`${CLASS_NAMES[x.c]} (toi : ${actionLabel(actions[painted[x.c]])}, solveur : ${solverPlays(x.c)})`, `${CLASS_NAMES[x.c]} (you: ${actionLabel(actions[painted[x.c]])}, solver: ${solverPlays(x.c)})`)).join(' · ')}
                {fixes.length > 40 ? ' · …' : ''}</p>
            </>
          )}
          <div class="rx-buttons">
            <button data-action="restart" onClick={() => ctrl.startPainting(node)}>{t('Recommencer', 'Start over')}</button>
            {result && due.length > 0 && <button data-action="next" onClick={() => open(due[0])}>{t('Fiche suivante', 'Next sheet')}</button>}
            <button data-action="explore" onClick={() => { ctrl.setView('explore'); ctrl.goTo(node.spot.key); }}>{t('Voir dans l’explorateur', 'Open in the explorer')}</button>
          </div>
          <div class="rx-text">
            <CopyButton ctrl={ctrl} label={actionLabel(actions[ctrl.brush])} weights={brushWeights} />
            <textarea aria-label={t('Texte de range', 'Range text')} placeholder="AA, AKs, KQo:0.5" value={ctrl.pasteText} disabled={!!result}
              onInput={(e) => ctrl.setPasteText((e.target as HTMLTextAreaElement).value)} rows={2} />
            <button data-action="paste" disabled={!!result || !ctrl.pasteText.trim()} onClick={() => ctrl.pasteRange()}>
              {t(`Peindre en ${actionLabel(actions[ctrl.brush])}`, `Paint as ${actionLabel(actions[ctrl.brush])}`)}</button>
            {ctrl.pasteError && (
              <p class="rx-error rx-small" role="alert" data-paste-error={ctrl.pasteError.at}>
                {t(`Texte refusé au caractère ${ctrl.pasteError.at + 1} (« ${ctrl.pasteError.token} ») : ${ctrl.pasteError.fr}`, `Text refused at character ${ctrl.pasteError.at + 1} (“${ctrl.pasteError.token}”): ${ctrl.pasteError.en}`)}
              </p>
            )}
            {ctrl.copied && <p class="rx-copied rx-small" data-copied>{ctrl.copied}</p>}
          </div>
        </div>
      </div>
    </section>
  );
}

