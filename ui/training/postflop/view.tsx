// The Postflop tab: the training view (launch card, settings, scores and the
// drill table over the solved flops) and the "What is covered" view.
import type { ComponentChildren } from 'preact';
import { formatNumber, oneDecimal, pct, signedIfNonZero, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { DrillTable, LaunchCard } from '../drill_table/view';
import type { DrillSeat } from '../drill_table/model';
import { RangeGrid, RangeLegend } from '../../shared/range_grid/range_grid';
import { CLASS_NAMES } from '../../shared/range_grid/grid_model';
import { COLOURS, type GridAction } from '../../shared/range_grid/actions';
import { TwoPressButton } from '../../shared/two_press/two_press';
import { rankFace, suitOf, SUIT_SYMBOL, type Card } from '../../tournament/cards';
import type { PostflopCtrl, Side } from './ctrl';
import {
  allTimeLine, lossText, scoreShare, sessionLine, SEVERITY, streetName,
  type Decision, type PostflopHand, type TableState,
} from './model';
import '../training.css';
import './postflop.css';

const cardShown = (c: Card) => rankFace(c) + SUIT_SYMBOL[suitOf(c)];
const twoDecimals = (x: number) => formatNumber(x, 2, 2);

const SIDES: { side: Side; fr: string; en: string }[] = [
  { side: 0, fr: 'BB (hors de position)', en: 'BB (out of position)' },
  { side: 1, fr: 'BTN (en position)', en: 'BTN (in position)' },
  { side: -1, fr: 'Les deux', en: 'Both' },
];

function Settings({ ctrl }: { ctrl: PostflopCtrl }) {
  return (
    <div class="pf-settings">
      <div class="pf-row">
        <span class="pf-label">{t('Ta position', 'Your position')}</span>
        <div class="pf-chips" role="group">
          {SIDES.map((s) => (
            <button key={s.side} class={ctrl.side === s.side ? 'pressed' : ''} aria-pressed={ctrl.side === s.side} onClick={() => ctrl.setSide(s.side)}>
              {t(s.fr, s.en)}
            </button>
          ))}
        </div>
      </div>
      <div class="pf-row">
        <span class="pf-label">
          {t('Textures de flop', 'Flop textures')}
          {ctrl.classes.length === 0 && <span class="pf-all"> {t('(toutes)', '(all)')}</span>}
        </span>
        <div class="pf-chips" role="group">
          {ctrl.classList.map((c) => {
            const on = ctrl.classes.includes(c.cls);
            return (
              <button key={c.cls} class={on ? 'pressed' : ''} aria-pressed={on} data-cls={c.cls} onClick={() => ctrl.toggleClass(c.cls)}>
                {c.label}
              </button>
            );
          })}
        </div>
      </div>
      <p class="pf-note">
        {t(
          'Les deux mains sont distribuées à partir des ranges exactes qui arrivent au flop. L’adversaire joue la stratégie d’équilibre du solveur (il mélange ses actions aux fréquences du solveur). Chaque flop est tiré avec sa fréquence réelle parmi les flops résolus.',
          'Both hands are dealt from the exact ranges that reach the flop. The opponent plays the solver’s equilibrium strategy (mixing its actions at the solver frequencies). Each flop is drawn with its real frequency among the solved flops.',
        )}
      </p>
    </div>
  );
}

function ScoresCard({ ctrl }: { ctrl: PostflopCtrl }) {
  return (
    <section class="block pf-scores">
      <div class="pf-score">
        <h3>{t('Cette session', 'This session')}</h3>
        <strong data-session>{scoreShare(ctrl.session)}</strong>
        <span>{sessionLine(ctrl.session)}</span>
      </div>
      <div class="pf-score">
        <h3>{t('Depuis le début', 'All time')}</h3>
        <strong data-alltime>{scoreShare(ctrl.allTime)}</strong>
        <span>{allTimeLine(ctrl.allTime)}</span>
      </div>
      <TwoPressButton arm={ctrl.arm} id="pf-reset" small label={t('Remettre à zéro', 'Reset')} confirm={t('Confirmer la remise à zéro', 'Confirm the reset')} onConfirm={ctrl.resetScores} />
    </section>
  );
}

function rangeGrid(hand: PostflopHand, table: TableState, hidden: boolean): ComponentChildren {
  const r = table.range;
  if (!r) return null;
  const actions: GridAction[] = [
    { kind: 'raise', label: t('Mise / relance / tapis', 'Bet / raise / all-in') },
    { kind: 'call', label: 'Check / call' },
  ];
  const freqs = r.aggressive.map((a, i) => (a < 0 ? [0, 0] : [a, r.passive[i]]));
  const opacity = r.weightHere.map((w) => (w < 0.01 ? 0.55 : w < 0.5 ? 0.55 + 0.45 * w : 1));
  const titles = CLASS_NAMES.map((name, i) => {
    const a = Math.max(0, r.aggressive[i]), p = Math.max(0, r.passive[i]);
    const w = r.weightHere[i];
    const reach = w < 0.995 ? t(` · arrive ici ${pct(w)} du temps`, ` · gets here ${pct(w)} of the time`) : '';
    return `${name} · ${t('mise/relance', 'bet/raise')} ${pct(a)} · check/call ${pct(p)}${reach}`;
  });
  return (
    <RangeGrid
      actions={actions}
      freqs={freqs}
      reach={r.weightHere}
      opacity={opacity}
      titles={titles}
      hero={hand.heroClass}
      hidden={hidden}
      legend={false}
      cellSize={21}
      ariaLabel={t('Ta range ici', 'Your range here')}
    />
  );
}

function rangeLegend() {
  return (
    <RangeLegend
      entries={[
        { colour: COLOURS.fold, label: 'Fold' },
        { colour: COLOURS.raise, label: t('Mise / relance / tapis', 'Bet / raise / all-in') },
        { colour: COLOURS.passive, label: 'Check / call' },
      ]}
    />
  );
}

function Verdict({ hand, d }: { hand: PostflopHand; d: Decision }) {
  const end = hand.over && hand.steps > 0 && !hand.table.question ? ` · ${hand.over.text}` : '';
  if (!d.grade)
    return (
      <span class="pf-verdict none">
        {t('Ta main n’arrive pas ici à l’équilibre : pas de correction possible.', 'Your hand does not reach this spot at equilibrium: no correction possible.')}
        {end}
      </span>
    );
  const s = SEVERITY[d.grade.severity];
  return (
    <span class="pf-verdict" data-severity={d.grade.severity} data-correct={d.grade.correct ? '1' : '0'}>
      <strong style={{ color: s.colour }}>{t(s.fr, s.en)}</strong>
      {lossText(d.grade)}
      {end}
    </span>
  );
}

function Correction({ hand, d }: { hand: PostflopHand; d: Decision }) {
  const a = d.advice;
  const actions = d.table.actions ?? [];
  if (!a) return null;
  const rare = (d.table.prob ?? 1) < 0.01 || (d.table.accuracy ?? 0) >= 0.05;
  return (
    <div class="pf-correction">
      <h3>{t('Correction', 'Correction')} · {hand.heroClassName}</h3>
      <table>
        <thead>
          <tr>
            <th>Action</th>
            <th>{t('Solveur', 'Solver')}</th>
            <th>EV</th>
            <th>Range</th>
          </tr>
        </thead>
        <tbody>
          {actions.map((x, i) => (
            <tr key={i} class={i === a.best ? 'best' : i === d.chosen ? 'chosen' : ''}>
              <td>
                {x.label}
                {i === a.best && t(' · meilleure', ' · best')}
                {i === d.chosen && t(' · ton choix', ' · your choice')}
              </td>
              <td>{pct(a.freq[i])}</td>
              <td>{signedIfNonZero(a.ev[i], 2)}</td>
              <td>{pct(d.table.share?.[i] ?? 0)}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <p class="pf-fine">
        {t(
          'EV en BB mesurée depuis le flop. « Range » : fréquence de l’action sur toute ta range ici. Une action que le solveur joue au moins 10 % du temps, ou à moins de 0,05 BB de la meilleure, compte comme correcte.',
          'EV in BB measured from the flop. “Range”: frequency of the action over your whole range here. An action the solver plays at least 10% of the time, or within 0.05 BB of the best one, counts as correct.',
        )}
        {rare &&
          t(
            ` Ligne rare à l’équilibre : précision locale mesurée de ${oneDecimal(Math.max(0.1, d.table.accuracy ?? 0))} BB en moyenne sur la range.`,
            ` Rare line at equilibrium: measured local precision of ${oneDecimal(Math.max(0.1, d.table.accuracy ?? 0))} BB on average over the range.`,
          )}
      </p>
    </div>
  );
}

function EndOfHand({ hand }: { hand: PostflopHand }) {
  return (
    <div class="pf-end">
      <p>{hand.over!.text}</p>
      <p>
        {t('Main de l’adversaire :', 'Opponent’s hand:')} {hand.opp.map(cardShown).join(' ')} ({hand.oppClassName})
      </p>
      <p>
        {t(
          `${hand.graded} décision(s) notée(s) · EV perdue sur le coup : ${oneDecimal(hand.evLost)} BB. Le résultat du coup ne compte pas : seules les décisions sont jugées.`,
          `${hand.graded} decision(s) graded · EV lost on the hand: ${oneDecimal(hand.evLost)} BB. The outcome of the hand does not count: only decisions are judged.`,
        )}
      </p>
    </div>
  );
}

function seatsOf(hand: PostflopHand, table: TableState, answered: boolean): DrillSeat[] {
  const h = hand.heroSide, o = 1 - h;
  const heroActs = !!table.question && !answered;
  const oppCards = hand.over ? (hand.oppFolded ? 'none' : hand.opp) : 'backs';
  const seat = (p: number): DrillSeat => ({
    position: hand.positions[p],
    stack: table.stacks[p],
    bet: table.bets[p],
    cards: p === h ? 'hero' : oppCards,
    hero: p === h,
    tag: p === 0 ? 'BB' : undefined,
    action: p === h && heroActs ? undefined : table.lastActions[p] || undefined,
  });
  return [seat(h), seat(o)];
}

function Table({ ctrl }: { ctrl: PostflopCtrl }) {
  const hand = ctrl.hand;
  const title = t('Postflop · Entraînement', 'Postflop · Training');
  const s = ctrl.session;
  const common = {
    title, heroCards: [], button: -1, buttons: [], answered: false, onAnswer: () => {}, quit: ctrl.quit,
    settings: <Settings ctrl={ctrl} />, score: `${scoreShare(s)} · ${sessionLine(s)}`,
  };
  if (!hand) {
    const empty = ctrl.loading
      ? t('Chargement de la solution…', 'Loading the solution…')
      : ctrl.noMatch
        ? t('Aucun flop résolu ne correspond à ces réglages : ouvre les réglages pour en choisir d’autres.', 'No solved flop matches these settings: open the settings to pick others.')
        : t('Chargement…', 'Loading…');
    return <DrillTable {...common} seats={[]} empty={empty} />;
  }
  const d = ctrl.decision;
  const table = d ? d.table : hand.table;
  const answered = !!d;
  const heroPos = hand.positions[hand.heroSide];
  const next = d
    ? { label: hand.over ? t('Main suivante', 'Next hand') : t('Continuer le coup', 'Continue the hand'), run: ctrl.next }
    : hand.over
      ? { label: t('Main suivante', 'Next hand'), run: ctrl.next }
      : null;
  const over = !d && hand.over;
  const question = over ? undefined : table.question;
  return (
    <DrillTable
      {...common}
      seats={seatsOf(hand, table, answered)}
      heroCards={hand.hero}
      button={hand.heroSide === 1 ? 0 : 1}
      board={table.board}
      pot={table.pot}
      felt="foret"
      eyebrow={`${hand.spotLabel} · flop ${hand.clsLabel} · ${streetName(table.street)}`}
      situation={table.situation}
      question={question}
      buttons={over ? [] : (table.actions ?? []).map((a) => ({ label: a.label, kind: a.kind }))}
      answered={answered || !!over}
      onAnswer={ctrl.answer}
      chosen={d?.chosen ?? null}
      best={d?.advice ? [d.advice.best] : []}
      verdict={d ? <Verdict hand={hand} d={d} /> : over ? <EndOfHand hand={hand} /> : null}
      next={next}
      range={
        table.range
          ? {
              title: t(`Ta range ici · ${heroPos} · ${streetName(table.street)}`, `Your range here · ${heroPos} · ${streetName(table.street)}`),
              draw: (hidden) => rangeGrid(hand, table, hidden && !answered),
              footer: rangeLegend(),
            }
          : null
      }
      correction={d ? <><Correction hand={hand} d={d} />{hand.over && <EndOfHand hand={hand} />}</> : null}
    />
  );
}

function Covered({ ctrl }: { ctrl: PostflopCtrl }) {
  return (
    <div class="pf-covered">
      {ctrl.index.spots.filter((sp) => ctrl.index.flops.some((f) => f.spot === sp.id)).map((sp) => {
        const flops = ctrl.index.flops.filter((f) => f.spot === sp.id);
        const m = flops.reduce((n, f) => n + f.isoCount, 0);
        const worst = Math.max(...flops.map((f) => f.exploit));
        const byCls = new Map<string, typeof flops>();
        for (const f of flops) byCls.set(f.clsLabel, [...(byCls.get(f.clsLabel) ?? []), f]);
        const iters = sp.entry?.preflopIters ?? 0;
        return (
          <section class="block" key={sp.id}>
            <span class="eyebrow">{t('Spot couvert', 'Spot covered')}</span>
            <h3>{t(sp.label.fr, sp.label.en)}</h3>
            <p>
              {t(
                `Pot au flop ${oneDecimal(sp.pot)} BB · tapis effectif ${oneDecimal(sp.stack)} BB (SPR ${oneDecimal(sp.stack / sp.pot)}) · ranges de départ du solveur préflop ${sp.n} joueurs ${whole(sp.S)} BB (${whole(iters)} itérations)`,
                `Pot on the flop ${oneDecimal(sp.pot)} BB · effective stack ${oneDecimal(sp.stack)} BB (SPR ${oneDecimal(sp.stack / sp.pot)}) · starting ranges from the preflop solver ${sp.n} players ${whole(sp.S)} BB (${whole(iters)} iterations)`,
              )}
            </p>
            <ul>
              <li>
                {t(
                  `${flops.length} flops résolus entièrement, soit ${whole(m)} flops réels sur 22 100 (${oneDecimal(m / 221)} %) en comptant les permutations de couleurs, strictement équivalentes. Exploitabilité de chaque solution ≤ ${twoDecimals(worst)} % du pot.`,
                  `${flops.length} flops fully solved, i.e. ${whole(m)} real flops out of 22,100 (${oneDecimal(m / 221)}%) counting suit permutations, which are strictly equivalent. Exploitability of each solution ≤ ${twoDecimals(worst)}% of the pot.`,
                )}
              </li>
              <li>
                {t(
                  `Tailles de mise : flop ${whole(sp.tree.betFraction[0] * 100)} % du pot, turn ${whole(sp.tree.betFraction[1] * 100)} %, river ${whole(sp.tree.betFraction[2] * 100)} % · tapis toujours possible · une relance est un tapis · une mise qui engagerait plus de ${whole(sp.tree.allinThreshold * 100)} % du tapis restant devient un tapis.`,
                  `Bet sizes: flop ${whole(sp.tree.betFraction[0] * 100)}% of the pot, turn ${whole(sp.tree.betFraction[1] * 100)}%, river ${whole(sp.tree.betFraction[2] * 100)}% · all-in always possible · a raise is an all-in · a bet that would commit more than ${whole(sp.tree.allinThreshold * 100)}% of the remaining stack becomes an all-in.`,
                )}
              </li>
              <li>
                {t(
                  `Embarqué : le flop entier, ${sp.tree.turnsKept} turns par flop (tirées au hasard) et ${sp.tree.riversKept} rivers par turn embarquée. Le calcul lui-même couvre toutes les turns et rivers.`,
                  `Bundled: the whole flop, ${sp.tree.turnsKept} turns per flop (drawn at random) and ${sp.tree.riversKept} rivers per bundled turn. The computation itself covers every turn and river.`,
                )}
              </li>
              <li>
                {t(
                  'Pas d’abstraction de cartes : 1 326 mains exactes, chaque carte de turn et de river énumérée, abattages évalués exactement.',
                  'No card abstraction: 1,326 exact hands, every turn and river card enumerated, showdowns evaluated exactly.',
                )}
              </li>
            </ul>
            <table class="pf-flops">
              <thead>
                <tr>
                  <th>{t('Classe de texture', 'Texture class')}</th>
                  <th>{t('Flops résolus', 'Solved flops')}</th>
                  <th>{t('Exploitabilité (% du pot)', 'Exploitability (% of the pot)')}</th>
                </tr>
              </thead>
              <tbody>
                {[...byCls].map(([label, list]) => (
                  <tr key={label}>
                    <td>{label}</td>
                    <td>{list.map((f) => flopShown(f.flop)).join(' · ')}</td>
                    <td>{list.map((f) => twoDecimals(f.exploit)).join(' · ')}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </section>
        );
      })}
      <section class="block">
        <span class="eyebrow">{t('Non couvert', 'Not covered')}</span>
        <ul>
          <li>{t('Les autres positions, profondeurs de tapis et formats, les pots 3-betés, les pots limpés et les pots multijoueurs.', 'Other positions, stack depths and formats, 3-bet pots, limped pots and multiway pots.')}</li>
          <li>{t('Les flops absents de la bibliothèque : la solution d’un flop n’est jamais appliquée à un autre.', 'Flops missing from the library: one flop’s solution is never applied to another.')}</li>
          <li>{t('Les tailles de mise absentes de l’arbre (tolérance d’arrondi des jetons : 0,06 BB).', 'Bet sizes missing from the tree (chip rounding tolerance: 0.06 BB).')}</li>
          <li>{t('Les turns et rivers non embarquées, et les lignes que l’équilibre ne joue jamais.', 'Turns and rivers that are not bundled, and lines the equilibrium never plays.')}</li>
          <li>{t('En partie, un tapis effectif au flop à plus de 0,5 BB de celui du spot (l’écart éventuel est signalé comme « approché »).', 'In a game, an effective stack on the flop more than 0.5 BB away from the spot’s (the gap, if any, is flagged as “approximated”).')}</li>
          <li>{t('Les limites du modèle : un adversaire réel ne joue pas l’équilibre, et l’équilibre ne dit pas comment exploiter ses écarts.', 'The model’s limits: a real opponent does not play the equilibrium, and the equilibrium does not say how to exploit its deviations.')}</li>
        </ul>
      </section>
    </div>
  );
}

const RANK_ORDER = '23456789TJQKA';

// "A♠J♠6♠" from "AsJs6s".
function flopShown(name: string): string {
  let out = '';
  for (let i = 0; i + 1 < name.length; i += 2) out += cardShown(RANK_ORDER.indexOf(name[i]) * 4 + 'shdc'.indexOf(name[i + 1]));
  return out;
}

export function PostflopTab({ ctrl }: { ctrl: PostflopCtrl }) {
  return (
    <div class="tab-page postflop-tab">
      <h1>Postflop</h1>
      <p class="pf-intro">
        {t(
          'Spots entièrement résolus par le solveur postflop (CFR au flop, à la turn et à la river, toutes les cartes énumérées, ranges de départ issues du solveur préflop). Hors de ces spots, l’application dit « non couvert » au lieu d’approcher.',
          'Spots fully solved by the postflop solver (CFR on flop, turn and river, every card enumerated, starting ranges from the preflop solver). Outside these spots, the app says “not covered” instead of approximating.',
        )}
      </p>
      <div class="segmented" role="group">
        <button class={ctrl.view === 'training' ? 'pressed' : ''} aria-pressed={ctrl.view === 'training'} onClick={() => ctrl.setView('training')}>
          {t('Entraînement', 'Training')}
        </button>
        <button class={ctrl.view === 'covered' ? 'pressed' : ''} aria-pressed={ctrl.view === 'covered'} data-view="covered" onClick={() => ctrl.setView('covered')}>
          {t('Ce qui est couvert', 'What is covered')}
        </button>
      </div>
      {!ctrl.hasLibrary ? (
        <p class="error pf-missing">
          {t('Aucune solution postflop n’a pu être chargée (public/postflop/index.json).', 'No postflop solution could be loaded (public/postflop/index.json).')}
        </p>
      ) : ctrl.view === 'covered' ? (
        <Covered ctrl={ctrl} />
      ) : (
        <>
          <LaunchCard
            text={t(
              'Tu es assis à la table, BTN contre BB, avec le flop, les mises et les tapis devant toi. Le coup se joue du flop à la river contre la stratégie du solveur ; la question est écrite sous la table.',
              'You are seated at the table, BTN against BB, with the flop, the bets and the stacks in front of you. The hand is played from flop to river against the solver strategy; the question is written under the table.',
            )}
            onLaunch={ctrl.launch}
          />
          <section class="block">
            <Settings ctrl={ctrl} />
          </section>
          <ScoresCard ctrl={ctrl} />
          {ctrl.open && <Table ctrl={ctrl} />}
        </>
      )}
    </div>
  );
}
